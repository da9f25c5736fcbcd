/*
 * Builds the About box entirely in its constructor, from the given name, the application's icon
 * and version, and what Qt reports about itself and the system. The icon stands left of a column
 * with the name and the details, and the OK button below accepts the dialog. The details text is
 * kept in m_details, so detailsText() answers what the label was given.
 */
#include "qruvabout.h"

#include "qruvresourcemanager.h"

#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QSysInfo>
#include <QVBoxLayout>

QRUVAbout::QRUVAbout(const QByteArray& applicationName, QWidget* parent, bool showBuildDetails)
    : QRUVDialog(parent)
{
    // The bytes are read as Latin-1, one character per byte.
    const QString name = QString::fromLatin1(applicationName);
    setObjectName(QStringLiteral("QRUVAbout"));
    setWindowTitle(tr("About %1").arg(name));

    auto* icon = new QLabel(this);
    QIcon appIcon = QApplication::windowIcon();
    if (appIcon.isNull())
        appIcon = QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/ruv_application.png"));
    // 96 x 96 is an upper bound: QIcon may answer a smaller pixmap but does not enlarge one.
    icon->setPixmap(appIcon.pixmap(QSize(96, 96)));
    icon->setAlignment(Qt::AlignTop);

    auto* title = new QLabel(name, this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
    titleFont.setBold(true);
    title->setFont(titleFont);

    QStringList lines;
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        lines << tr("Version %1").arg(version);
    lines << tr("Copyright \u00a9 %1 Corvid. All rights reserved.").arg(QDate::currentDate().year());
    if (showBuildDetails) {
        // QT_VERSION_STR is fixed at compile time and qVersion() asks the loaded library, so the
        // two can differ.
        lines << tr("Built with Qt %1, running on Qt %2").arg(QStringLiteral(QT_VERSION_STR), QString::fromLatin1(qVersion()));
        lines << QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() +
                     QStringLiteral(")");
    }
    m_details = lines.join(QLatin1Char('\n'));
    auto* details = new QLabel(m_details, this);
    details->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(details);
    // The stretch takes the spare height and keeps the name and details at the top.
    text->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(16);
    body->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
}
