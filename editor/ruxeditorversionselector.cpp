/*
 * Lists version numbers in a combo box and reports the user's pick. The number travels as item
 * data, so a label can carry extra words without being parsed. The two methods that move the box
 * from code hold a signal blocker, without which each move would reach onVersionSelected and start
 * a version change.
 */
#include "ruxeditorversionselector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "qruvcombobox.h"

RuxEditorVersionSelector::RuxEditorVersionSelector(QWidget* parent)
    : QWidget(parent)
{
    m_comboBox = new QRUVComboBox(QStringLiteral("versionSelector"), this);
    m_comboBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMaximumWidth(300);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Version:"), this);
    label->setBuddy(m_comboBox);
    layout->addWidget(label);
    layout->addWidget(m_comboBox);

    connect(m_comboBox, &QComboBox::currentIndexChanged, this, &RuxEditorVersionSelector::onVersionSelected);
}

void RuxEditorVersionSelector::updateVersions(const QList<ui::xform::def::TransformerVersion>& versions,
                                              int version)
{
    const QSignalBlocker blocker(m_comboBox);
    m_comboBox->clear();
    for (qsizetype i = 0; i < versions.size(); ++i) {
        const int number = versions.at(i).version;
        // With versions 3, 2, 1 the labels are "3 (Latest version)", "2" and "1": the place in the
        // list decides, so callers pass the highest first.
        const QString label = i == 0 ? tr("%1 (Latest version)").arg(number) : QString::number(number);
        m_comboBox->addItem(label, number);
    }
    const int index = m_comboBox->findData(version);
    // An unknown number gives -1; the box then stays on the first item, which became current when
    // it was added.
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

void RuxEditorVersionSelector::setVersion(int version)
{
    const QSignalBlocker blocker(m_comboBox);
    const int index = m_comboBox->findData(version);
    if (index >= 0)
        m_comboBox->setCurrentIndex(index);
}

void RuxEditorVersionSelector::onVersionSelected(int index)
{
    // A combo box without items has nothing to pick.
    if (index < 0)
        return;
    emit versionSelected(m_comboBox->currentData().toInt(), true);
}
