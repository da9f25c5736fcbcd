#pragma once

#include <QString>
#include <QWidget>

class QGridLayout;
class RuxPortConfigurationPort;
class RuxPortMgrWidget;

// One selectable row of the port list: a frame with a border, a coloured strip on its left
// edge and a grip of dots, around one banner. A row is not selected, selected as the primary
// row (the one whose port the configuration dock shows) or selected as a secondary row (for
// commands on several ports). The row applies the mouse rules; the panel keeps a single
// primary row and loads the panes.
class QRUVSelectionFrame : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString portName READ portName)
    Q_PROPERTY(QString displayedText READ displayedText)
    Q_PROPERTY(int index READ index)
    Q_PROPERTY(bool selected READ isSelectedPrimary)
    Q_PROPERTY(bool secondarySelection READ isSecondarySelection)
    Q_PROPERTY(bool isInput READ isInput)

public:
    // The header row has no port banner; a port row passes its banner as content and as
    // `portBanner`.
    QRUVSelectionFrame(QWidget& parent, QWidget& content, RuxPortMgrWidget& panel,
                       RuxPortConfigurationPort* portBanner);
    ~QRUVSelectionFrame() override;

    // Selects the row as the primary row (taking the keyboard focus) or as a secondary row.
    void select(bool primary);
    // Clears the row's selection; a primary row hands primacy to the first row still selected.
    void deselect();

    bool isSelected() const { return m_isSelected; }
    bool isSelectedPrimary() const { return m_isSelected && m_isPrimary; }
    bool isSecondarySelection() const { return m_isSelected && !m_isPrimary; }

    RuxPortConfigurationPort* portBanner() const { return m_portBanner; }
    bool isInput() const;
    QString portName() const;
    // The banner's whole (not elided) text; empty for the header row.
    QString displayedText() const;
    // The row's position in the panel's layout; -1 for the header row.
    int index() const;

signals:
    // The row has just become selected: as the primary row (`secondary` false) or not.
    void selected(QRUVSelectionFrame* frame, bool secondary);

protected:
    bool event(QEvent* event) override;
    // Drops a repaint asked for later (Qt asks it of every widget it shows) of the row or its
    // parts while they are out of the list's view.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A change of the row's palette (the hover colour, a theme's palette passed down to every
    // row) repaints it only while it is in the list's view.
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Keyboard: Space or Return makes the row the only selected row, Ctrl+Space adds it to the
    // selection or takes it out, Up and Down select the row above or below.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What a plain click does once the button is released: the row becomes the only selected
    // row, and the primary one.
    void selectAlone();
    // Whether a Ctrl-click adds this row to the selection: a port row, while a port row is
    // primary. Otherwise the click selects the row alone.
    bool joinsSelection() const;
    void setHoverColour();
    // Repaints the row when it is in the list's view. Qt paints each widget marked for
    // repainting clipped against every sibling after it, so marking the rows out of view
    // (which are painted afresh when scrolled into view) made clearing a long selection
    // cost the square of the rows.
    void updateInView();
    // Sets the selected flag and tells the panel, which counts the selected rows.
    void setSelectedFlag(bool selected);
    static void raiseConfigDock();

    bool m_isSelected = false;
    bool m_isPrimary = false;
    QGridLayout* m_gridLayout = nullptr;
    bool m_deselectOnRelease = false;
    bool m_selectOnRelease = false;
    RuxPortMgrWidget& m_portManager;
    RuxPortConfigurationPort* m_portBanner = nullptr;
};
