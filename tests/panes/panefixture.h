// Small helpers of the pane tests: a transformer to show in the test window, the window's
// end of a pane's edit, a pane's editor by its group's title.
#pragma once

#include <QFile>
#include <QGroupBox>
#include <QList>
#include <QString>
#include <QtTest>

#include "iruxoperationwidget.h"
#include "qruvcodeeditor.h"
#include "transformer.h"
#include "xformdef.h"

namespace panefixture {

// A transformer whose one version, numbered 1, is `version` (its number is replaced).
inline ui::xform::def::Transformer withVersion(
    ui::xform::def::TransformerVersion version, const ui::xform::def::TransformerInfo& info = {})
{
    version.version = 1;
    ui::xform::def::Transformer transformer;
    transformer.info = info;
    transformer.versions.append(version);
    return transformer;
}

// Ends the pane's pending edit as the window's filter does. None of these panes may set
// `invalid`: then the answer is -1.
inline int endOperation(IRuxOperationWidget& pane)
{
    bool invalid = false;
    const int answer = pane.endOperation(invalid);
    return invalid ? -1 : answer;
}

// The code editor in the group of `pane` titled `title`; null when there is none.
inline QRUVCodeEditor* editorUnder(const QWidget& pane, const QString& title)
{
    for (QGroupBox* group : pane.findChildren<QGroupBox*>()) {
        if (group->title() == title)
            return group->findChild<QRUVCodeEditor*>();
    }
    return nullptr;
}

#ifdef VELMORA_EXAMPLES_DIR
// examples/sample.ruxj; fails the test when it cannot be read.
inline ui::xform::def::Transformer loadSample()
{
    QFile file(QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj"));
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail("examples/sample.ruxj cannot be read", __FILE__, __LINE__);
        return {};
    }
    QList<QString> errors;
    ui::xform::def::Transformer sample
        = ui::xform::def::toTransformer(QString::fromUtf8(file.readAll()), errors);
    if (!errors.isEmpty() || sample.versions.isEmpty())
        QTest::qFail(qPrintable(errors.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return sample;
}
#endif

} // namespace panefixture
