#pragma once

#include <QList>
#include <QString>

#include "qruvdialog.h"

class QRUVCodeEditor;
class QTimer;

// The size of the conversion dialog is kept under this settings context.
inline const QString kJSONConversionDialogSettingsContext = QStringLiteral("JSONConversionDialog");

// Turns parameter definitions written as GUI lines (docs/gui-lines.md), typed or loaded on the
// left, into the JSON of a parameter form on the right; the JSON can be saved to a file. The
// dialog reports its own load and save failures.
//
// Typed input is converted once the typing pauses (kTypingPause after the last change), not at
// every key: a conversion grows with the whole input. A loaded file is converted at once, and
// Save converts a change still waiting first, so the JSON saved is always that of the input.
class JSONConversionDialog : public QRUVDialog
{
    Q_OBJECT

public:
    // How long the input must rest before it is converted.
    static constexpr int kTypingPause = 300; // ms
    // A JSON text longer than this is shown in lines of about this length (see shownJson).
    static constexpr qsizetype kLongestShownLine = 20000;

    explicit JSONConversionDialog(QWidget* parent = nullptr);

    // The lines the GUI-line reader gets for `text`: one per line of the text, each without
    // one leading "-", a DEFAULT_VALUE line that refers to a parameter ("$(") emptied, every
    // other line normalised to its tokens joined by single blanks.
    static QList<QString> guiLinesOf(const QString& text);
    // The compact JSON of the form the GUI lines of `text` define.
    static QString jsonOf(const QString& text);
    // `json` as the output shows it: as it is, unless it is longer than kLongestShownLine;
    // then a line break follows a "," between values wherever the line has reached that
    // length. A text editor lays out and colours a line as a whole, so one line of megabytes
    // would hold the window for seconds; the breaks are white space between values, so the
    // text is the same JSON.
    static QString shownJson(const QString& json);
    // Whether typed input waits for the pause before it is converted.
    bool isConversionPending() const;

    QRUVCodeEditor* inputEditor() const { return m_input; }
    QRUVCodeEditor* outputEditor() const { return m_output; }

public slots:
    // Asks for a file and makes its content the input.
    void openFile();
    // Asks for a file and writes the output there, laid out for reading.
    void saveFile();
    // Converts the input now (a conversion waiting for the pause is done with it).
    void updateJson();

    void loadSettings() override;
    void saveSettings() override;

private:
    QRUVCodeEditor* m_input = nullptr;
    QRUVCodeEditor* m_output = nullptr;
    // Restarted by every change of the input; converts when it runs out.
    QTimer* m_typingPause = nullptr;
};
