#pragma once

#include <QList>
#include <QWidget>

#include "transformer.h"

class QRUVComboBox;

// The tool bar's version picker: "Version:" and a combo box of the document's version numbers,
// the first of the list marked as the latest. Only the user's pick emits versionSelected;
// refilling and repositioning never do.
class RuxEditorVersionSelector : public QWidget
{
    Q_OBJECT

public:
    explicit RuxEditorVersionSelector(QWidget* parent = nullptr);

    // Lists `versions` in their order and makes `version` current (the first item when no item
    // has that number; none when the list is empty).
    void updateVersions(const QList<ui::xform::def::TransformerVersion>& versions, int version);
    // Makes the item of that number current; nothing when no item has it.
    void setVersion(int version);

    QRUVComboBox* comboBox() const { return m_comboBox; }

signals:
    // The user picked `version`; `promptSave` asks for the unsaved-changes question first.
    void versionSelected(int version, bool promptSave);

public slots:
    void onVersionSelected(int index);

private:
    QRUVComboBox* m_comboBox = nullptr;
};
