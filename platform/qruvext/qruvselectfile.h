#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

// File selectors with the arguments of Qt's static file dialogs. They answer the
// chosen path, or an empty text when the user cancels. Tests answer them with a
// ModalResponder.
QString QRUVSelectFileToOpen(QWidget* parent = nullptr, const QString& caption = QString(),
                             const QString& directory = QString(), const QString& filter = QString(),
                             QString* selectedFilter = nullptr,
                             QFileDialog::Options options = QFileDialog::Options());

QString QRUVSelectFileToSave(QWidget* parent = nullptr, const QString& caption = QString(),
                             const QString& directory = QString(), const QString& filter = QString(),
                             QString* selectedFilter = nullptr,
                             QFileDialog::Options options = QFileDialog::Options());

// A folder selector; answers the chosen folder, or an empty text when the user cancels.
QString QRUVSelectFolder(QWidget* parent = nullptr, const QString& caption = QString(),
                         const QString& directory = QString(),
                         QFileDialog::Options options = QFileDialog::ShowDirsOnly);
