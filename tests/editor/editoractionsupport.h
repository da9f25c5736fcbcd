// What the tests of the window's actions share: a definition shown in the window, the
// actions by object name, selections made on the pages of the configuration dock, and a pane
// that holds an edit until it is asked to end it.
#pragma once

#include <QAction>
#include <QDockWidget>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <memory>

#include "editorconstants.h"
#include "editortestsupport.h"
#include "portfixtures.h"
#include "qruvapplicationoperation.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"

namespace editortest {

// The actions whose enabled state follows the page, the selection, the clipboard and the
// undo stack, in Edit-menu order.
inline const QStringList kEditActionNames { "addPort", "addParameter", "addRejectedPort", "delete",
    "moveup", "movedown", "movetop", "movebottom", "cut", "copy", "paste", "undo", "redo" };

inline QAction* actionNamed(const RuxEditorWindow& window, const QString& name)
{
    return window.findChild<QAction*>(name);
}

// The names of the actions of `names` that are enabled.
inline QStringList enabledActions(
    const RuxEditorWindow& window, const QStringList& names = kEditActionNames)
{
    QStringList enabled;
    for (const QString& name : names) {
        if (QAction* action = actionNamed(window, name); action && action->isEnabled())
            enabled.append(name);
    }
    return enabled;
}

// Shows the window on its main page as the active window, so that its shortcuts answer keys.
inline bool showActive(RuxEditorWindow& window)
{
    if (!showOnMainPage(window))
        return false;
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Shows version `version` of `transformer` in the window's port list and builder, as showing
// a version does, on the main page with the header selected and no undo history.
inline void showDefinition(
    RuxEditorWindow& window, const ui::xform::def::Transformer& transformer, int version)
{
    window.showMainPage();
    window.portManager()->setTransformer(transformer, version);
    const auto shown = std::find_if(transformer.versions.cbegin(), transformer.versions.cend(),
        [version](const auto& v) { return v.version == version; });
    window.builderController()->setForm(
        shown != transformer.versions.cend() ? shown->form : ui::param::def::Form(), QString());
    window.portManager()->selectHeader();
    window.operationStack()->clear();
}

// Ports In1, In2 and Out1, Out2; parameters A, B, C after the permanent transformer group.
inline ui::xform::def::Transformer editFixture()
{
    ui::xform::def::Transformer transformer
        = portfixtures::transformerWith({ "In1", "In2" }, { "Out1", "Out2" });
    ui::param::def::GroupSettings group;
    group.children.emplace_back(QStringLiteral("XFORMER_NAME"), QStringLiteral("Transformer Name"));
    auto& form = transformer.versions.first().form;
    form.parameters.emplace_back(QStringLiteral("TRANSFORMER_GROUP"), QString(),
        ui::param::def::Parameter::LiteralType { 0 }, group);
    for (const char* name : { "A", "B", "C" })
        form.parameters.emplace_back(QString::fromLatin1(name), QString::fromLatin1(name));
    return transformer;
}

// The builder's parameters become the configuration page, as a click into its preview does.
inline void showParameterPage(RuxEditorWindow& window, const QList<QString>& selection)
{
    sendPress(window.builderController()->previewPane());
    window.builderController()->selectParameters(selection);
}

// An operation that logs its steps.
class LoggedOperation : public QRUVApplicationOperation
{
public:
    LoggedOperation(QString name, QStringList& log)
        : m_name(std::move(name))
        , m_log(log)
    { }
    void doOperation() override { m_log.append("do " + m_name); }
    void undoOperation() override { m_log.append("undo " + m_name); }

private:
    QString m_name;
    QStringList& m_log;
};

// A dock pane that holds one edit until asked to end it, then hands it to the stack. Each
// time it is asked it logs "pending"; its operation logs its steps as "pane edit".
class PendingEditPane : public FakePane
{
public:
    PendingEditPane(QStringList& log, RuxEditorWindow& window)
        : FakePane(QStringLiteral("pending"), log)
        , m_stackLog(log)
        , m_window(window)
    { }

    int endOperation(bool& interrupted) override
    {
        if (FakePane::endOperation(interrupted) == 2)
            return 2;
        if (!pending)
            return 1;
        pending = false;
        m_window.operationStack()->doOperation(
            std::make_unique<LoggedOperation>("pane edit", m_stackLog));
        return 0;
    }

    bool pending = true;

private:
    QStringList& m_stackLog;
    RuxEditorWindow& m_window;
};

// Puts `pane` into the window's execution instructions dock.
inline void putIntoDock(RuxEditorWindow& window, QWidget* pane)
{
    window.getDockWidget(kExecutionParameters)->setWidget(pane);
}

} // namespace editortest
