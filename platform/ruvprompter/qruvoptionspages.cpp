/*
 * Fills two settings pages from the application's stored settings. The folder page works out its
 * three paths once, in its constructor, and shows them in read-only fields. The connection page
 * reads the subgroups of one settings group into a list widget in reload(), which the constructor
 * calls as its last step. connectionNames() answers from that list and not from the settings, so
 * it is as current as the last reload().
 */
#include "qruvoptionspages.h"

#include "ruvsession.h"
#include "ruvsettingsmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QLineEdit* readOnlyField(const QString& text, QWidget* parent)
{
    auto* field = new QLineEdit(QDir::toNativeSeparators(text), parent);
    field->setReadOnly(true);
    // Setting the text leaves the cursor at its end; moving it to 0 makes a path too long for the
    // field show its beginning.
    field->setCursorPosition(0);
    return field;
}

// Types without a title of their own show their number: 7 gives "Connections (type 7)".
QString connectionTypeTitle(RUV_NamedConnectionType type)
{
    switch (type) {
    case 1:
        return QCoreApplication::translate("QRUVNamedConnectionPage", "Database Connections");
    case 30:
        return QCoreApplication::translate("QRUVNamedConnectionPage", "Web Connections");
    default:
        return QCoreApplication::translate("QRUVNamedConnectionPage", "Connections (type %1)").arg(type);
    }
}

} // namespace

FWSettingsPaths::FWSettingsPaths(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FWSettingsPaths"));
    setWindowTitle(tr("Paths"));
    auto* form = new QFormLayout(this);
    form->addRow(tr("Settings folder:"), readOnlyField(settingsFolder(), this));
    form->addRow(tr("Installation folder:"), readOnlyField(installationFolder(), this));
    form->addRow(tr("Temporary folder:"), readOnlyField(QDir::tempPath(), this));
}

QString FWSettingsPaths::settingsFolder() const
{
    const QString file =
        ui::core::SettingsManager::instance()->applicationSettingsPath(QCoreApplication::applicationName());
    // The settings manager names a file, so the folder is taken from its path; absolutePath()
    // drops the file name.
    return QFileInfo(file).absolutePath();
}

QString FWSettingsPaths::installationFolder() const
{
    return ui::core::ruvInstallationFolder();
}

QRUVNamedConnectionPage::QRUVNamedConnectionPage(RUV_NamedConnectionType type, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
{
    // The type is part of the object name, so pages for different types can be told apart: type 30
    // gives "QRUVNamedConnectionPage30".
    setObjectName(QStringLiteral("QRUVNamedConnectionPage%1").arg(type));
    setWindowTitle(connectionTypeTitle(type));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("connectionList"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Named connections of this kind:"), this));
    layout->addWidget(m_list, 1);
    reload();
}

QString QRUVNamedConnectionPage::settingsGroup(RUV_NamedConnectionType type)
{
    return QStringLiteral("Type %1").arg(type);
}

void QRUVNamedConnectionPage::reload()
{
    m_list->clear();
    // The settings object is owned here and is released when the function returns; each reload
    // opens a new one.
    std::unique_ptr<QSettings> settings(
        ui::core::SettingsManager::instance()->getApplicationSettings(QString::fromLatin1(kSettingsName)));
    settings->beginGroup(settingsGroup(m_type));
    // With the group open, childGroups() yields just its direct subgroups, one per connection. The
    // keys read below are relative to the same group, so endGroup() has to wait until the loop is
    // done.
    QStringList names = settings->childGroups();
    names.sort(Qt::CaseInsensitive);
    for (const QString& name : names) {
        const QString description = settings->value(name + QStringLiteral("/Description")).toString();
        auto* item = new QListWidgetItem(name, m_list);
        // The bare name is kept apart from the text, which may gain a description below;
        // connectionNames() depends on it.
        item->setData(Qt::UserRole, name);
        if (!description.isEmpty()) {
            item->setText(name + QStringLiteral(" \u2014 ") + description);
            item->setToolTip(description);
        }
    }
    settings->endGroup();
    if (names.isEmpty()) {
        auto* item = new QListWidgetItem(tr("No named connections"), m_list);
        // Without flags the placeholder can be neither selected nor activated. It carries no name
        // under Qt::UserRole, which is how connectionNames() leaves it out.
        item->setFlags(Qt::NoItemFlags);
    }
}

QStringList QRUVNamedConnectionPage::connectionNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->count(); ++i) {
        const QString name = m_list->item(i)->data(Qt::UserRole).toString();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}
