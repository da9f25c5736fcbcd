// What the parameter-form builder asks of its host: the document's name, the undo stack its
// edits go to, and what to do with the values entered in a preview.
#pragma once

#include <QString>

#include <memory>

class QRUVApplicationOperationStack;

namespace ui::param::model {
class Form;
}

class QRUVGuiBuilderCallback
{
public:
    virtual ~QRUVGuiBuilderCallback() = default;

    // Options a host may give the builder. None are defined yet: hosts keep zero.
    virtual int builderOptions() const { return 0; }

    // The name of the document whose form is edited; the preview's title shows it.
    virtual QString docName() const = 0;

    // The user took the values entered in a preview as default values. `holder` holds the
    // builder's parameter model form (the one its preview pane shows), `first` is the preview
    // form as it was shown, `second` the preview form with the values entered. The host builds
    // an undoable operation that writes the values into `holder`'s form and hands it to its
    // stack.
    virtual void applyDefaultsFromPreview(std::unique_ptr<ui::param::model::Form>& holder,
                                          const ui::param::model::Form& first,
                                          const ui::param::model::Form& second) const = 0;

    // The undo stack every edit of the builder is handed to. Without one (null) edits are
    // applied at once and cannot be undone.
    virtual QRUVApplicationOperationStack* operationStack() const = 0;

protected:
    QRUVGuiBuilderCallback() = default;
    QRUVGuiBuilderCallback(const QRUVGuiBuilderCallback&) = default;
    QRUVGuiBuilderCallback& operator=(const QRUVGuiBuilderCallback&) = default;
};
