#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <QString>

#include <functional>

namespace ui::param::model {
class ValidateFields;
}

class QShowEvent;

// The dialog base of the RUV Qt extension library.
//
// - exec() runs through QRUVExecModalDialog, so tests answer it with a
//   ModalResponder.
// - Settings hooks: the first time the dialog is shown it takes its default
//   size and then calls loadSettings(); when it is closed (accepted, rejected or
//   closed by the window manager) it calls saveSettings(). Subclasses usually
//   implement both with loadSizeSettings / saveSizeSettings and a context name.
// - Sizes are kept in the application settings (QCoreApplication::
//   applicationName(), through ui::core::SettingsManager) under
//   "<context>/Dialog Size".
class QRUVDialog : public QDialog
{
    Q_OBJECT

public:
    explicit QRUVDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    int exec() override;

    // The set of validated fields the dialog's input depends on (kept, not
    // owned; the fields' owner keeps them alive while the dialog runs).
    void setValidatedFields(ui::param::model::ValidateFields* fields) { m_validatedFields = fields; }
    ui::param::model::ValidateFields* validatedFields() const { return m_validatedFields; }

    // The size taken on first show when no stored size replaces it; also the
    // size hint while it is set.
    void setDefaultSize(int width, int height) { setDefaultSize(QSize(width, height)); }
    void setDefaultSize(const QSize& size) { m_defaultSize = size; }
    QSize defaultSize() const { return m_defaultSize; }
    QSize sizeHint() const override;

    bool isReadOnly() const { return m_readOnly; }

    // Resizes the dialog to the size stored under `context` (kept within
    // maximumRuvDialogSize); nothing when none is stored.
    void loadSizeSettings(const QString& context);
    // Stores the dialog's current size under `context`.
    void saveSizeSettings(const QString& context) const;
    static QString sizeSettingsKey(const QString& context);

    // The largest size a dialog may take on the screen at `position` (the
    // primary screen when no screen is there): the screen's available area, or
    // its whole area with `wholeScreen`. Tests can replace the answer.
    static QSize maximumRuvDialogSize(const QPoint& position, bool wholeScreen);
    using MaximumSizeProvider = std::function<QSize(const QPoint&, bool)>;
    // An empty provider restores the screen lookup.
    static void setMaximumRuvDialogSizeProvider(MaximumSizeProvider provider);

public slots:
    // Stores the flag; subclasses make their fields read-only.
    virtual void setReadOnly(bool readOnly);
    // Hooks for the dialog's settings; the defaults do nothing.
    virtual void loadSettings();
    virtual void saveSettings();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    ui::param::model::ValidateFields* m_validatedFields = nullptr;
    QSize m_defaultSize;
    bool m_readOnly = false;
    bool m_settingsLoaded = false;
};
