// The builder's configuration pane: edits the definition of one parameter (its name, label,
// kind, default value, its choices when its kind offers choices, and the group it belongs
// to). The pane only holds the edit; the builder takes it into its form when the user
// finishes a field (definitionEdited) and when it commits pending edits.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "parameter.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRUVComboBox;
class QStackedWidget;
class QTableWidget;

class QRUVParameterDefinitionEditor : public QWidget
{
    Q_OBJECT

public:
    explicit QRUVParameterDefinitionEditor(QWidget* parent = nullptr);
    ~QRUVParameterDefinitionEditor() override;

    // Shows `parameter` for editing. `groupName` is the group holding it (empty at the top of
    // the form), `groupChoices` the groups it may be put into; a permanent parameter keeps
    // its name, kind and place. When the pane already shows exactly this (the builder
    // took the pane's own edit), the fields are left as they are.
    void setDefinition(const ui::param::def::Parameter& parameter, const QString& groupName,
                       const QList<QString>& groupChoices, bool permanent);
    // Shows no parameter.
    void clearDefinition();
    bool hasDefinition() const { return m_hasDefinition; }
    // The name of the parameter on show, as it was given to setDefinition.
    QString shownName() const;

    // Fills `parameter` with the parameter on show, the pane's edits applied; a pane that
    // shows nothing leaves it as it is.
    void getDefinition(ui::param::def::Parameter& parameter) const;
    // The group chosen for the parameter (empty: the top of the form).
    QString groupName() const;

    // Puts `value` into the default value field. For a choice (drop-down or radio buttons)
    // the field is an editable combo box that offers the choices of the choices table.
    void setDefaultValue(const QString& value);
    QString defaultValueText() const;

    // Shows why an edited name was not taken (empty hides the message).
    void setNameMessage(const QString& message);
    QString nameMessage() const;

    // Ends an edit still open in a field (a choice being typed) so that getDefinition sees it.
    void finishEditing();

    // The kinds offered for a parameter, by settings index, and their texts.
    static QString kindText(int settingsIndex);
    static bool offersChoices(int settingsIndex);

    // The fields, for tests and for focus handling.
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* labelEdit() const { return m_label; }
    QComboBox* kindCombo() const { return m_kind; }
    // The line edit of the default value field on show (the combo box's for a choice).
    QLineEdit* defaultValueEdit() const;
    // The combo box of a choice's default value; shown only for choices.
    QComboBox* defaultValueCombo() const;
    QComboBox* groupCombo() const { return m_group; }
    QTableWidget* choicesTable() const { return m_choices; }
    QPushButton* addChoiceButton() const { return m_addChoice; }
    QPushButton* removeChoiceButton() const { return m_removeChoice; }

signals:
    // The user finished an edit of a field.
    void definitionEdited();

private:
    void loadFields();
    void loadChoices();
    void updateKindField();
    void updateChoicesSection(int settingsIndex, bool choiceEngaged);
    void updateDefaultField(int settingsIndex);
    bool showsSame(const ui::param::def::Parameter& parameter, const QString& groupName,
                   const QList<QString>& groupChoices, bool permanent) const;
    void tagChoiceRows();
    void readChoices(ui::param::def::Parameter& parameter) const;
    void onChoiceChanged();
    void onAddChoice();
    void onRemoveChoice();
    void emitEdited();

    QStackedWidget* m_pages = nullptr;
    QLabel* m_placeholder = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_nameMessage = nullptr;
    QLineEdit* m_label = nullptr;
    QComboBox* m_kind = nullptr;
    QStackedWidget* m_defaultStack = nullptr;
    QLineEdit* m_defaultValue = nullptr;
    QRUVComboBox* m_defaultChoice = nullptr;
    QComboBox* m_group = nullptr;
    QGroupBox* m_choicesBox = nullptr;
    QLabel* m_choicesSource = nullptr;
    QTableWidget* m_choices = nullptr;
    QPushButton* m_addChoice = nullptr;
    QPushButton* m_removeChoice = nullptr;

    ui::param::def::Parameter m_shown;
    QString m_shownGroup;
    QList<QString> m_groupChoices;
    bool m_permanent = false;
    bool m_hasDefinition = false;
    int m_loading = 0;  // fields are being filled: their signals are not edits
};
