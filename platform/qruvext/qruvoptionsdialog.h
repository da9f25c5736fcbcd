#pragma once

#include "qruvdialog.h"

class QListWidget;
class QStackedWidget;

// The options dialog of RUV applications: a list of pages on the left, the
// chosen page on the right, and a Close button. Its size is kept under the
// context "OptionsDialog".
class OptionsDialog : public QRUVDialog
{
    Q_OBJECT

public:
    explicit OptionsDialog(QWidget* parent = nullptr);

    // Adds `page` (the dialog takes it over); the list shows the page's window
    // title and icon. The first page added is shown first.
    void addPage(QWidget* page);

    int pageCount() const;
    QWidget* page(int index) const;
    QWidget* currentPage() const;
    void setCurrentPage(int index);

public slots:
    void loadSettings() override;
    void saveSettings() override;

private:
    QListWidget* m_pageList = nullptr;
    QStackedWidget* m_pages = nullptr;
};
