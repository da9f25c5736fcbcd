// The builder's two panes shown side by side in a test host's window.
#pragma once

#include "builderfixture.h"
#include "qruvbuilderpreviewpane.h"

#include <QHBoxLayout>
#include <QTest>

namespace buildertest {

inline QRUVBuilderPreviewPane* previewOf(Host& host)
{
    return qobject_cast<QRUVBuilderPreviewPane*>(host.builder->previewPane());
}

// Shows both panes side by side in the host window.
inline void place(Host& host)
{
    auto* layout = new QHBoxLayout(&host.window);
    layout->addWidget(host.builder->previewPane(), 1);
    layout->addWidget(host.builder->configurationPane(), 1);
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
}

} // namespace buildertest
