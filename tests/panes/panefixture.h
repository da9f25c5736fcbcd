// Small helpers of the pane tests: a transformer to show in the test window.
#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QtTest>

#include "transformer.h"
#include "xformdef.h"

namespace panefixture {

// A transformer whose one version, numbered 1, is `version` (its number is replaced).
inline ui::xform::def::Transformer withVersion(ui::xform::def::TransformerVersion version,
                                               const ui::xform::def::TransformerInfo& info = {})
{
    version.version = 1;
    ui::xform::def::Transformer transformer;
    transformer.info = info;
    transformer.versions.append(version);
    return transformer;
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
    ui::xform::def::Transformer sample = ui::xform::def::toTransformer(QString::fromUtf8(file.readAll()), errors);
    if (!errors.isEmpty() || sample.versions.isEmpty())
        QTest::qFail(qPrintable(errors.join(QLatin1Char('\n'))), __FILE__, __LINE__);
    return sample;
}
#endif

} // namespace panefixture
