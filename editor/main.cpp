// velmora: the editor of transformer definitions.

#include <QApplication>
#include <QGuiApplication>

#include "qruvapplication.h"
#include "qruvmessagebox.h"
#include "qruvsplashscreen.h"
#include "quitwhenshown.h"
#include "ruvsession.h"
#include "ruvsettingsmanager.h"
#include "ruxeditorwindow.h"

namespace {

const QString kSeshAppName = QStringLiteral("RUV_VELMORA");
// The session directive that goes with the application name.
[[maybe_unused]] const QString kSeshAppDirective = QStringLiteral("APPLICATION");
// Matches, at the start of a name, every attribute name but the protected RUV ones.
[[maybe_unused]] constexpr char kBulkAttrIgnoreProtectedRUVRegexp[] =
    "(?!^(ruv_feature_type|ruv_geometry|ruv_type|ruv_text_size|ruv_text_string|ruv_rotation"
    "|ruv_primary_axis|ruv_secondary_axis|ruv_start_angle|ruv_sweep_angle|ruv_basename|ruv_color"
    "|ruv_fill_color|ruv_dataset|ruv_dimension|ruv_template_feature_type|ruv_db_operation"
    "|ruv_search_type|ruv_sql_statement|ruv_schema_handling|ruv_schema_name|ruv_feature_type_name"
    "|ruv_data_type|ruv_trim_keys|ruv_geometry\\{\\}|ruv_geometry\\{0\\}|ruv_geometry\\{1\\}"
    "|ruv_geometry\\{2\\}|ruv_geometry\\{3\\}|ruv_geometry\\{4\\}|ruv_geometry\\{5\\}"
    "|ruv_geometry\\{6\\}|ruv_geometry\\{7\\}|ruv_geometry\\{8\\}|ruv_geometry\\{9\\}"
    "|ruv_geometry\\{10\\}|ruv_geometry\\{11\\})$)";

} // namespace

int main(int argc, char** argv)
{
    ui::core::SettingsManager::initFromAppArguments(argc, argv);
    // Takes Qt's own options out of argc and argv: read them only after this.
    createQApplication(&argc, argv, true);
    initializeAppSpecificLocalization(QStringLiteral("ruvvelmora"));

    auto* splash = new QRUVSplashScreen(QStringLiteral("ruvvelmora"), QGuiApplication::primaryScreen());
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();

    QString errorText;
    ruv::v1_1::ISession* session = ui::core::createAndInitializeRUVSession(kSeshAppName, true, errorText);
    if (!session) {
        QRUVMessageBox::showError(splash, errorText, QString(),
                                  QCoreApplication::translate("main", "RUV Velmora"), QString());
        errorText.clear();
        ui::core::destroyRUVSession(session);
        delete splash;
        return 1;
    }

    int ret = 0;
    {
        RuxEditorWindow window;
        // Shown first, so the splash screen closes as the window appears (finish() waits
        // for the window to be on screen).
        window.show();
        ruxeditor::quitWhenShownOnRequest(window);
        splash->finish(&window);
        window.loadFileFromCmdLine(argc, argv);
        ret = QApplication::exec();
    }
    errorText.clear();
    ui::core::destroyRUVSession(session);
    delete splash;
    destroyQApplication();
    return ret;
}
