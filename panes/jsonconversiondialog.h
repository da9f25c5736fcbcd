#pragma once

#include <QList>
#include <QString>

#include "qruvdialog.h"

class QRUVCodeEditor;

// The size of the conversion dialog is kept under this settings context.
inline const QString kJSONConversionDialogSettingsContext = QStringLiteral("JSONConversionDialog");

// Turns parameter definitions written as GUI lines (docs/gui-lines.md), typed or loaded on the
// left, into the JSON of a parameter form on the right, refreshed on every change; the JSON can
// be saved to a file. The dialog reports its own load and save failures.
class JSONConversionDialog : public QRUVDialog
{
    Q_OBJECT

public:
    explicit JSONConversionDialog(QWidget* parent = nullptr);

    // The lines the GUI-line reader gets for `text`: one per line of the text, each without
    // one leading "-", a DEFAULT_VALUE line that refers to a parameter ("$(") emptied, every
    // other line normalised to its tokens joined by single blanks.
    static QList<QString> guiLinesOf(const QString& text);

    QRUVCodeEditor* inputEditor() const { return m_input; }
    QRUVCodeEditor* outputEditor() const { return m_output; }

public slots:
    // Asks for a file and makes its content the input.
    void openFile();
    // Asks for a file and writes the output there, laid out for reading.
    void saveFile();
    // Converts the input.
    void updateJson();

    void loadSettings() override;
    void saveSettings() override;

private:
    QRUVCodeEditor* m_input = nullptr;
    QRUVCodeEditor* m_output = nullptr;
};
