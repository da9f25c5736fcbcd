#pragma once

#include "qruvaction.h"

class QWidget;

// Tools > RUV Options: the options dialog of RUV applications (paths and named connections).
class RuxEditorToolsOptionsAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    // The dialog opens over `parent`.
    explicit RuxEditorToolsOptionsAction(QWidget& parent);

public slots:
    void onTriggered() override;
};

// Tools > JSON Definition Conversion: GUI lines to parameter-form JSON.
class RuxEditorJsonConversionAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorJsonConversionAction(QWidget& parent);

public slots:
    void onTriggered() override;
};

// Tools > Preview: the parameter dialog as the transformer's user will see it, over sample
// attributes.
class RuxEditorPreviewAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RuxEditorPreviewAction(QObject& parent);

public slots:
    // Off on the start page.
    void updateState() override;
    void onTriggered() override;
};
