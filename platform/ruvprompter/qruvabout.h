#pragma once

#include "qruvdialog.h"

#include <QByteArray>

// The About box of an RUV application: icon, product name, version, copyright
// and, with `showBuildDetails`, the Qt version and the platform it runs on.
class QRUVAbout : public QRUVDialog
{
    Q_OBJECT

public:
    QRUVAbout(const QByteArray& applicationName, QWidget* parent = nullptr, bool showBuildDetails = true);

    // The text shown under the product name.
    QString detailsText() const { return m_details; }

private:
    QString m_details;
};
