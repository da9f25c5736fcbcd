#pragma once

#include <QObject>
#include <QPointer>

namespace ui::param::model {
class Validator;
}

class QWidget;

// Keeps a widget enabled exactly while a validator is valid (an OK button following the
// fields of its dialog). It lives as a child of the widget; the validator is not owned, and
// once it is destroyed the widget keeps the state it has.
class QRUVEnableWhenValid : public QObject
{
    Q_OBJECT

public:
    QRUVEnableWhenValid(QWidget* widget, ui::param::model::Validator* validator);
    ~QRUVEnableWhenValid() override;

    QWidget* widget() const { return m_widget; }
    ui::param::model::Validator* validator() const;

private:
    void apply();

    QWidget* m_widget;
    QPointer<ui::param::model::Validator> m_validator;
};
