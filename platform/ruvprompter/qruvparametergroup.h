#pragma once

#include "qruvparameter.h"

class QFormLayout;
class QGroupBox;
class QRUVDisclosureGroupBox;

// A group of parameters: a titled box holding the members' rows. Where the group settings
// ask for it the box is a disclosure group the user opens and closes; the group's value is
// then sRuvGroupOpen or sRuvGroupClosed, and setting the value opens or closes it. A plain
// group is always open. A group without members shows nothing.
class QRUVParameterGroup : public QRUVParameter
{
    Q_OBJECT

public:
    static const QString sRuvGroupOpen;
    static const QString sRuvGroupClosed;

    QRUVParameterGroup(ui::param::model::Parameter& parameter,
                       const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterGroup() override;

    bool wantsFullWidth() const override { return true; }
    bool showsOwnLabel() const override { return true; }

    QGroupBox* box() const { return m_box; }
    // The disclosure group, or null for a plain group.
    QRUVDisclosureGroupBox* disclosureBox() const { return m_disclosure; }
    bool isOpen() const;
    // The layout the view puts the members' rows into.
    QFormLayout* memberLayout() const { return m_members; }

protected:
    void showValue(const QString& value) override;

private:
    QGroupBox* m_box = nullptr;
    QRUVDisclosureGroupBox* m_disclosure = nullptr;
    QFormLayout* m_members = nullptr;
};
