/*
 * Shows option pages beside a list that selects them. The list's current row is the one selection:
 * its change signal moves the stack, and setCurrentPage() goes through the list as well. This
 * relies on list row and stack index being equal, which addPage() keeps by appending to both.
 */
#include "qruvoptionsdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QString kOptionsDialogContext = QStringLiteral("OptionsDialog");
}

OptionsDialog::OptionsDialog(QWidget* parent)
    : QRUVDialog(parent)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("optionsPageList"));
    m_pageList->setMaximumWidth(220);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("optionsPages"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box reports it through rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_pageList);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    connect(m_pageList, &QListWidget::currentRowChanged, m_pages, &QStackedWidget::setCurrentIndex);
    setDefaultSize(760, 480);
}

void OptionsDialog::addPage(QWidget* page)
{
    if (!page)
        return;
    // Title and icon are copied now, so set them on the page before adding it; later changes do
    // not reach the list.
    auto* item = new QListWidgetItem(page->windowIcon(), page->windowTitle(), m_pageList);
    item->setToolTip(page->windowTitle());
    m_pages->addWidget(page);
    // No row is selected until the first page is in the stack; later pages leave the selection
    // alone.
    if (m_pageList->currentRow() < 0)
        m_pageList->setCurrentRow(0);
}

int OptionsDialog::pageCount() const
{
    return m_pages->count();
}

QWidget* OptionsDialog::page(int index) const
{
    return m_pages->widget(index);
}

QWidget* OptionsDialog::currentPage() const
{
    return m_pages->currentWidget();
}

void OptionsDialog::setCurrentPage(int index)
{
    m_pageList->setCurrentRow(index);
}

void OptionsDialog::loadSettings()
{
    loadSizeSettings(kOptionsDialogContext);
}

void OptionsDialog::saveSettings()
{
    saveSizeSettings(kOptionsDialogContext);
}
