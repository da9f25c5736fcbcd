#pragma once

#include "qruvparameter.h"

class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QRUVComboBox;

// A drop-down: the parameter's choices in a combo box. Over attribute types the text may
// also be typed (widths and decimals); otherwise only the choices are offered, and a value
// from elsewhere is kept as an extra entry.
class QRUVParameterChoice : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterChoice(ui::param::model::Parameter& parameter,
                        const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterChoice() override;

    ui::param::model::Validator* getValidator() const override;
    QRUVLineEdit* lineEdit() const override { return m_lineEdit; }
    QRUVComboBox* comboBox() const { return m_combo; }

protected:
    void showValue(const QString& value) override;

private:
    void fillChoices();

    QRUVComboBox* m_combo = nullptr;
    QRUVLineEdit* m_lineEdit = nullptr;
    int m_choiceCount = 0;
};

// A list box: several of the parameter's choices ticked at once. The value is the ticked
// values joined by ui::core::listToString; values that are not among the choices (read from
// a file, say) show as extra entries, ticked, and stay in the value until the user unticks
// them. Ticking appends to the value and unticking removes, so the stored order is kept.
class QRUVParameterListBox : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterListBox(ui::param::model::Parameter& parameter,
                         const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterListBox() override;

    QListWidget* listWidget() const { return m_list; }
    // The entry of `value`, or null.
    QListWidgetItem* itemForValue(const QString& value) const;

protected:
    void showValue(const QString& value) override;

private:
    void fillChoices();
    void onItemChanged(QListWidgetItem* item);

    QListWidget* m_list = nullptr;
    int m_choiceCount = 0;
};

// A check box carrying the parameter's label. Its value is the checked or the unchecked
// value ("YES" and "NO" unless the settings name others); any other value shows unchecked
// and is kept until the user ticks the box.
class QRUVParameterCheckBox : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterCheckBox(ui::param::model::Parameter& parameter,
                          const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterCheckBox() override;

    QCheckBox* checkBox() const { return m_box; }
    bool showsOwnLabel() const override { return true; }

protected:
    void showValue(const QString& value) override;

private:
    QCheckBox* m_box = nullptr;
};
