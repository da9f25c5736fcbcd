/*
 * Drives the one editor window through the steps the benchmarks time, and aborts the run when a
 * check on a step fails. The steps reach that window through window(), so it must exist before the
 * first of them runs. Waiting for idle inside a step makes a caller's timing include the work the
 * step queued.
 */
#include "editorsteps.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "generateddefinitions.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "untilidle.h"

namespace editorbench {

QTemporaryDir& scratch()
{
    static QTemporaryDir folder;
    return folder;
}

void fail(const char* what)
{
    std::fprintf(stderr, "bench_editor: %s\n", what);
    std::abort();
}

RuxEditorWindow& window()
{
    RuxEditorWindow* shown = RuxEditorWindow::instance();
    if (!shown)
        fail("no editor window");
    return *shown;
}

QString sizesFile(const QList<VersionSize>& sizes)
{
    // The name spells out the sizes in order: {0, 10}, {200, 10}, {2000, 10} give
    // sizes_0x10_200x10_2000x10.ruxj, which a later call with the same list finds and reuses.
    QString name = QStringLiteral("sizes");
    for (const VersionSize& size : sizes)
        name += QStringLiteral("_%1x%2").arg(size.ports).arg(size.parameters);
    const QString path = QDir(scratch().path()).filePath(name + QStringLiteral(".ruxj"));
    if (QFile::exists(path))
        return path;
    ui::xform::def::Transformer transformer;
    transformer.info.name = QStringLiteral("bench.sizes.Definition");
    // Counts down as versions are appended, so three sizes get the numbers 3, 2 and 1.
    int number = int(sizes.size());
    for (const VersionSize& size : sizes)
        transformer.versions.append(
            benchsupport::generatedVersion(number--, size.ports, size.parameters));
    if (!benchsupport::writeDefinitionFile(transformer, path))
        fail("a definition of several sizes could not be written");
    return path;
}

void openAndShow(const QString& path)
{
    window().openTransformer(path);
    benchsupport::untilIdle();
    if (window().filePath() != path || window().isStartpageActive())
        fail("the definition did not open");
}

void openUnlessOpen(const QString& path)
{
    if (window().filePath() != path || window().isStartpageActive())
        openAndShow(path);
}

void showVersion(int version)
{
    if (window().currentVersion() != version)
        window().onVersionSelected(version, false);
    // Cleared even when the version was already on show, so that a caller can count the undo steps
    // it adds from zero.
    window().operationStack()->clear();
    benchsupport::untilIdle();
}

void emptyWindow()
{
    window().portManager()->clearPorts();
    window().builderController()->setForm(ui::param::def::Form(), QString());
    window().operationStack()->clear();
    benchsupport::untilIdle();
}

void trigger(const char* objectName)
{
    QAction* found = window().findChild<QAction*>(QString::fromLatin1(objectName));
    // A disabled QAction ignores trigger(), so a caller would time a step that did nothing.
    if (!found || !found->isEnabled())
        fail("an action is missing or off");
    found->trigger();
    benchsupport::untilIdle();
}

} // namespace editorbench
