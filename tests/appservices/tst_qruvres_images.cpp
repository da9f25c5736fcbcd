// Every image the editor names loads as a real picture, and the theme answers
// its values.

#include "qruvresourcemanager.h"
#include "qruvthemesettings.h"
#include "ruvcolour.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtTest>

namespace {

// True when the image has some opaque pixels and is not one flat colour.
bool looksDrawn(const QImage& image)
{
    // A null image means the file was missing or could not be decoded, so it counts as not drawn.
    if (image.isNull())
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    // Transparent pixels add their value too, so a hard-edged shape in one colour on a clear
    // ground yields just two values.
    QSet<QRgb> colours;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // The alpha limit is strict: a pixel at 129 counts as opaque and one at 128 does not.
            if (qAlpha(pixel) > 128)
                ++opaque;
            colours.insert(pixel);
        }
    // A flat red 16 by 16 square has 256 opaque pixels but one colour, and fails. Two values fail
    // as well; a third, such as a softened edge, is needed to pass.
    return opaque > 0 && colours.size() > 2;
}

} // namespace

// Qt Test runs the private slots in the order declared here and calls a slot ending in _data first
// to fill the table for its namesake. The theme settings object is one shared instance, so a test
// that changes it has to put it back for the tests after it.
class TestQruvresImages : public QObject
{
    Q_OBJECT

private slots:
    void resourceImages_data();
    void resourceImages();
    void vectorShapes_data();
    void vectorShapes();
    void themeBanners_data();
    void themeBanners();
    void equalRequestsShareOnePixmap();
    void unknownNamesGivePlaceholders();
    void themeIconFallsBackToResource();
    void themeValues();
    void hoverColourConverts();
};

void TestQruvresImages::resourceImages_data()
{
    QTest::addColumn<QString>("path");
    // Each path serves both as the row's tag and as its value, so a failure names the picture at
    // fault.
    for (const char* path :
         {":/images/new.png", ":/images/open.png", ":/images/save.png", ":/images/saveas.png",
          ":/images/rux_home.png", ":/images/rux_add_port.png", ":/images/rux_add_parameter.png",
          ":/images/rux_add_input_port.png", ":/images/rux_add_output_port.png", ":/images/delete.png",
          ":/images/gb_move_up.png", ":/images/gb_move_down.png", ":/images/gb_move_top.png",
          ":/images/gb_move_bottom.png", ":/images/copy.png", ":/images/cut.png", ":/images/paste.png",
          ":/images/undo.png", ":/images/redo.png", ":/images/preview_parameters.png",
          ":/images/rux_new_version.png", ":/images/options.png", ":/images/ruvvelmora.png"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestQruvresImages::resourceImages()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    // The file is loaded directly before it is asked for through the manager, which tells a bad
    // picture apart from a fault in getResourceIcon.
    QVERIFY(looksDrawn(QImage(path)));
    const QIcon icon = QRUVResourceManager::getResourceIcon(path);
    QVERIFY(looksDrawn(icon.pixmap(24, 24).toImage()));
}

void TestQruvresImages::vectorShapes_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("input") << QStringLiteral(":/themes/Default/port_input.svg");
    QTest::newRow("output") << QStringLiteral(":/themes/Default/port_output.svg");
}

void TestQruvresImages::vectorShapes()
{
    QFETCH(QString, path);
    QVERIFY(QFile::exists(path)); // the SVG text itself ships too
    const QPixmap normal = QRUVResourceManager::getPixmapFromSVG(path, QSize(10, 10), QIcon::Normal, QIcon::Off);
    // The size is compared in device-independent units, so the check also holds on a dense screen:
    // 20 by 20 pixels at ratio 2 still measure 10 by 10.
    QCOMPARE(normal.deviceIndependentSize().toSize(), QSize(10, 10));
    QVERIFY(looksDrawn(normal.toImage()));
    const QPixmap disabled = QRUVResourceManager::getPixmapFromSVG(path, QSize(10, 10), QIcon::Disabled, QIcon::Off);
    QVERIFY(!disabled.isNull());
    // The disabled picture must differ in its pixels, otherwise a disabled port would look like an
    // enabled one.
    QVERIFY(disabled.toImage() != normal.toImage());
}

void TestQruvresImages::themeBanners_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("header") << QStringLiteral("banner_xformer_t");
    QTest::newRow("port") << QStringLiteral("banner_xformfeat_t");
}

void TestQruvresImages::themeBanners()
{
    QFETCH(QString, name);
    // The theme is asked by bare name, with neither folder nor file extension.
    const QPixmap banner = QRUVThemeSettings::instance()->loadPixmap(name);
    QVERIFY(looksDrawn(banner.toImage()));
    // Three slices of the height's width must fit: left cap, middle, right cap.
    QVERIFY(banner.width() > 3 * banner.height());
}

// Many rows showing one picture at one size hold it once, and it is the picture they drew
// each for themselves before.
void TestQruvresImages::equalRequestsShareOnePixmap()
{
    const QPixmap banner = QRUVThemeSettings::instance()->loadPixmap(QStringLiteral("banner_xformfeat_t"));
    const QSize size(333, 27);
    const QPixmap scaled = QRUVResourceManager::getScaledPixmap(banner, size, 2.0);
    // Equal cache keys mean both pixmaps share the same pixel data. A second pixmap scaled afresh
    // would have a key of its own even if every pixel matched.
    QCOMPARE(QRUVResourceManager::getScaledPixmap(banner, size, 2.0).cacheKey(), scaled.cacheKey());
    QCOMPARE(scaled.devicePixelRatio(), 2.0);
    // The expected picture is scaled in device pixels, 666 by 54 for 333 by 27 at ratio 2, and is
    // given its ratio afterwards.
    QImage drawnAlone = banner.scaled(size * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
    drawnAlone.setDevicePixelRatio(2.0);
    QCOMPARE(scaled.toImage(), drawnAlone);
    // One pixel more in width, or another ratio at the same size, has to give a separate pixmap;
    // sharing there would show a picture of the wrong size.
    QVERIFY(QRUVResourceManager::getScaledPixmap(banner, QSize(334, 27), 2.0).cacheKey() != scaled.cacheKey());
    QVERIFY(QRUVResourceManager::getScaledPixmap(banner, size, 1.0).cacheKey() != scaled.cacheKey());
    // A size with a zero side gives a null pixmap rather than a placeholder.
    QVERIFY(QRUVResourceManager::getScaledPixmap(banner, QSize(0, 27), 1.0).isNull());

    const QString input = QStringLiteral(":/themes/Default/port_input.svg");
    const QPixmap icon = QRUVResourceManager::getPixmapFromSVG(input, QSize(10, 10));
    QCOMPARE(QRUVResourceManager::getPixmapFromSVG(input, QSize(10, 10)).cacheKey(), icon.cacheKey());
    // The icon mode takes part in the sharing too: a disabled request must not be answered with
    // the normal picture.
    QVERIFY(QRUVResourceManager::getPixmapFromSVG(input, QSize(10, 10), QIcon::Disabled).cacheKey()
            != icon.cacheKey());
}

void TestQruvresImages::unknownNamesGivePlaceholders()
{
    // An expected warning has to be announced before the call that prints it, and the test fails
    // if it never comes. So each unknown name must both warn and still give a picture.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no pixmap \"banner_missing\""));
    QVERIFY(looksDrawn(QRUVThemeSettings::instance()->loadPixmap(QStringLiteral("banner_missing")).toImage()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no image at :/images/missing.png"));
    QVERIFY(looksDrawn(QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/missing.png"))
                           .pixmap(16, 16)
                           .toImage()));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no image at :/themes/Default/nothing.svg"));
    // This placeholder only has to exist; unlike the two above, it is not checked for its colours.
    QVERIFY(!QRUVResourceManager::getPixmapFromSVG(QStringLiteral(":/themes/Default/nothing.svg"), QSize(8, 8))
                 .isNull());
}

void TestQruvresImages::themeIconFallsBackToResource()
{
    // The offscreen platform has no icon theme, so the resource image is used.
    QIcon::setThemeName(QString());
    const QIcon icon = QRUVResourceManager::getThemeIcon(QStringLiteral("document-new"), QStringLiteral(":/images/new.png"));
    // QIcon scales a larger picture down but never enlarges a smaller one, so this exact match
    // relies on new.png being at most 32 by 32.
    QCOMPARE(icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(":/images/new.png").convertToFormat(QImage::Format_ARGB32));
}

void TestQruvresImages::themeValues()
{
    QRUVThemeSettings* theme = QRUVThemeSettings::instance();
    QCOMPARE(theme->defaultZoomScale(), 1.0);
    QCOMPARE(theme->themeValue(QStringLiteral("Theme/ZoomScale")).toString(), QStringLiteral("1.0"));
    QCOMPARE(theme->getTextTruncationMethod(), Qt::ElideRight);
    // The second argument is the fallback and also sets the result type. Getting 24 and not 16
    // shows that the value came from the theme.
    QCOMPARE(theme->themeValue(QStringLiteral("Theme/ToolBarIconSize"), 16), 24);
    QCOMPARE(theme->themeValue(QStringLiteral("Theme/NoSuchKey"), QVariant(7)).toInt(), 7);
    // Another theme folder without its own files reads the Default values.
    theme->setThemeName(QStringLiteral("NoSuchTheme"));
    // The same key still gives 24, not the fallback 16, although the theme named here has no
    // files.
    QCOMPARE(theme->themeValue(QStringLiteral("Theme/ToolBarIconSize"), 16), 24);
    QVERIFY(!theme->loadPixmap(QStringLiteral("banner_xformer_t")).isNull());
    // An empty name selects Default again. Without this reset the tests that follow would run on
    // the shared object with the other theme name.
    theme->setThemeName(QString());
    QCOMPARE(theme->themeName(), QStringLiteral("Default"));
    // Light palette of the test platform.
    QVERIFY(!QRUVResourceManager::darkMode());
}

void TestQruvresImages::hoverColourConverts()
{
    using Colour = ui::core::Colour<int>;
    // The caller's default is deliberately invalid, so a valid answer can only have come from the
    // theme.
    const Colour invalid(QColor::Rgb, -1, -1, -1);
    const Colour hover = QRUVThemeSettings::instance()->themeValue(
        QStringLiteral("ApplicationPalette/ItemViewSelectionHover"), invalid);
    QVERIFY(hover.isValid());
    // The fourth number is the alpha: 48 of 255 is a light tint, and it has to survive the
    // conversion from the theme's value.
    QCOMPARE(hover.toQColorI(), QColor(33, 150, 243, 48));
    // A key the theme lacks gives the caller's invalid default.
    QVERIFY(!QRUVThemeSettings::instance()->themeValue(QStringLiteral("ApplicationPalette/Nothing"), invalid).isValid());
}

// The generated main makes the application object before the first test runs, which QPixmap
// requires.
QTEST_MAIN(TestQruvresImages)
#include "tst_qruvres_images.moc"
