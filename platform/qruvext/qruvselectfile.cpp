/*
 * Answers file and folder questions either from a routed answer or from Qt's static dialogs. Each
 * public function passes its arguments and a lambda that opens the matching dialog to one shared
 * template, which asks routeModal first and runs the lambda only when the route calls for a
 * dialog.
 */
#include "qruvselectfile.h"
#include "qruvmodalrouting.h"

namespace {

using qruvext::detail::Route;

template <typename ShowDialog>
QString selectFile(ModalCall::Kind kind, QWidget* parent, const QString& caption, const QString& directory,
                   const QString& filter, QString* selectedFilter, ShowDialog showDialog)
{
    ModalCall call;
    call.kind = kind;
    call.parent = parent;
    call.title = caption;
    call.directory = directory;
    call.filter = filter;
    std::optional<ModalResponder::Answer> answer;
    switch (qruvext::detail::routeModal(call, answer)) {
    case Route::Answered:
        // Stands in for the filter the dialog would report by taking the first entry: "Text
        // (*.txt);;All (*)" gives "Text (*.txt)". An empty path counts as a cancel and leaves the
        // caller's filter as it was.
        if (selectedFilter && !answer->path.isEmpty())
            *selectedFilter = filter.section(QStringLiteral(";;"), 0, 0);
        return answer->path;
    case Route::Cancelled:
        return QString();
    case Route::ShowDialog:
        break;
    }
    return showDialog();
}

}  // namespace

QString QRUVSelectFileToOpen(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    // The lambda borrows the arguments by reference, which holds because selectFile runs it before
    // returning and does not keep it.
    return selectFile(ModalCall::Kind::OpenFile, parent, caption, directory, filter, selectedFilter, [&] {
        return QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter, options);
    });
}

QString QRUVSelectFileToSave(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter, QString* selectedFilter, QFileDialog::Options options)
{
    return selectFile(ModalCall::Kind::SaveFile, parent, caption, directory, filter, selectedFilter, [&] {
        return QFileDialog::getSaveFileName(parent, caption, directory, filter, selectedFilter, options);
    });
}

QString QRUVSelectFolder(QWidget* parent, const QString& caption, const QString& directory,
                         QFileDialog::Options options)
{
    return selectFile(ModalCall::Kind::Folder, parent, caption, directory, QString(), nullptr, [&] {
        return QFileDialog::getExistingDirectory(parent, caption, directory, options);
    });
}
