#pragma once

#include <QUrl>

#include "qruvaction.h"

// The documentation pages the Help menu opens: the package SDK and the transformer JSON
// definition. Both addresses are settings of the build (VELMORA_PACKAGES_HELP_URL and
// VELMORA_SYNTAX_HELP_URL), read in tolerant mode.
extern const QUrl kPackagesHelpUrl;
extern const QUrl kSyntaxHelpUrl;

// Help > About: the program's about box.
class RUXEditorAboutAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorAboutAction(QObject* parent = nullptr);

public slots:
    void onTriggered() override;
};

// Help > Package SDK: the documentation of RUV packages.
class HelpPackagesAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit HelpPackagesAction(QObject* parent = nullptr);

public slots:
    void onTriggered() override;
};

// Help > Transformer Specification: the documentation of the transformer JSON definition.
class HelpRUXJSyntaxAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit HelpRUXJSyntaxAction(QObject* parent = nullptr);

public slots:
    void onTriggered() override;
};
