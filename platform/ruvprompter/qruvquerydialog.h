#pragma once

#include "qruvdialog.h"

class QDialogButtonBox;
class QPushButton;
class QRUVQueryView;

// A dialog showing a form view above OK and Cancel. OK accepts and is enabled while the
// view's validated fields are valid (validators added to that set later count too); the set
// is the dialog's validated fields. The dialog becomes the view's parent.
//
// - The first time it is shown the dialog takes the size its form needs (within
//   maximumRuvDialogSize), unless a default size was set; a size the user gave it before is
//   kept under its settings context and replaces that.
// - The keyboard focus starts on the first field that can be edited.
// - Trying to accept while OK is disabled (Enter, or a click on the disabled button) shows
//   the message of every refused field.
class QRUVQueryDialog : public QRUVDialog
{
    Q_OBJECT

public:
    explicit QRUVQueryDialog(QRUVQueryView* view, QWidget* parent = nullptr);
    ~QRUVQueryDialog() override;

    QRUVQueryView* view() const { return m_view; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }
    QPushButton* okButton() const;

    // The name the dialog's size is kept under: the one set, else the object name, else the
    // window title; none (empty) keeps no size.
    void setSizeSettingsContext(const QString& context) { m_sizeContext = context; }
    QString sizeSettingsContext() const;

    // The size the dialog needs to show its whole form and its buttons.
    QSize contentSize() const;

    void loadSettings() override;
    void saveSettings() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusFirstField();

    QRUVQueryView* m_view = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QString m_sizeContext;
    bool m_focusPlaced = false;
};
