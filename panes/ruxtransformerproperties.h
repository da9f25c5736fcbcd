#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

#include "constants.h"
#include "iruxoperationwidget.h"
#include "parameter.h"
#include "qruvqueryview.h"
#include "ruxgivenvalue.h"
#include "ruxpaneoperations.h"
#include "transformer.h"
#include "uiparammodelvalidator.h"

class QListWidget;

namespace ui::param::model {
class Form;
}

// Keys of the transformer properties form (kTransformerPackName and kTransformerCategories
// are shared constants).
inline const QString kPackageNameGrp = QStringLiteral("packageNameGrp");
inline const QString kTransformerPropertiesGrp = QStringLiteral("transformerPropertiesGrp");
inline const QString kTransformerCommentGrp = QStringLiteral("transformerCommentGrp");
inline const QString kTransformerName = QStringLiteral("transformerName");
inline const QString kTransformerAliases = QStringLiteral("transformerAliases");
inline const QString kTransformerComments = QStringLiteral("comments");

// The transformer's information as a parameter form: in the new-transformer dialog its
// package and name, alternate names and categories; as the configuration dock's page its
// alternate names, categories and developer comments, each edit one undo step.
//
// The Categories list shows every category where the pane has room for them, and never fewer
// than a few; when not all fit, the first one chosen is scrolled into view.
//
// The list-valued fields hold their items as one text (ui::core::listToString with a blank);
// the comments field holds its lines joined with "\n" and encoded into one line: an empty
// field is no lines, and the comment lines the pane was given read back as they were while
// the field is unedited (no lines and one empty line look alike there). Every read
// first commits a cell edit of Alternate Names that is still open, so nothing typed is lost
// when the definition is read without focus leaving the table (a toolbar Save).
class RuxTransformerProperties : public QRUVQueryView, public IRuxOperationWidget
{
    Q_OBJECT

public:
    RuxTransformerProperties(bool forNewDialog, QWidget* parent = nullptr);
    ~RuxTransformerProperties() override;

    // The form the pane shows: with `forNewDialog` Package Name, Name, Alternate Names and
    // Categories; otherwise Alternate Names, Categories and Developer Comments.
    static ui::param::def::Form formDefinition(bool forNewDialog);
    // A new model form over formDefinition(forNewDialog), without context or parent.
    static ui::param::model::Form* createForm(bool forNewDialog);

    // Shows a definition's information and starts a fresh pending edit. The name is shown
    // only where the form has a Name field: the text after its last "." there, the text
    // before it in Package Name.
    void setInfo(const ui::xform::def::TransformerInfo& info);
    // Shows the three lists and moves the pending edit's starting point to them (the undo
    // and redo steps use it).
    void setInfo(const QList<QString>& aliases, const QList<QString>& categories,
        const QList<QString>& comments);
    // Writes what the form holds into `info`. Without a Name field the name is left as
    // passed, without a Comments field the comments.
    void updateInfo(ui::xform::def::TransformerInfo& info) const;

    QList<QString> getAliases() const;
    QList<QString> getCategories() const;
    // The comment lines: those given while the field shows them unedited, else the field's
    // lines (none for an empty field). Empty without a Comments field.
    QList<QString> getComments() const;

    // The edit in progress; null until setInfo(const TransformerInfo&), always null in the
    // new-transformer dialog.
    RuxTransformerPropertiesOperation* pendingOperation() const { return m_pendingOperation.get(); }

    QString getWarningMessage() const override;
    bool holdsPendingChange() const override;
    int endOperation(bool& invalid) override;

private:
    RuxTransformerProperties(ui::param::model::Form* form, bool forNewDialog, QWidget* parent);

    // The value of the field `key`; empty when the form has no such field.
    QString fieldValue(const QString& key) const;
    void setFieldValue(const QString& key, const QString& value);
    bool hasField(const QString& key) const;
    void setDefaultText(const QString& key, const QString& text);
    void commitOpenAliasEdit() const;
    RuxTransformerPropertiesValues shownValues() const;
    // The Categories list: as high as all its rows, at least kFewestCategoryRows high.
    QListWidget* categoriesList() const;
    void fitCategoriesList();
    void scrollToFirstCategory() const;

    std::unique_ptr<RuxTransformerPropertiesOperation> m_pendingOperation;
    // The comment lines last given, with the Comments field's value for them.
    RuxGivenValue<QList<QString>> m_givenComments;
};

// The rule of the new-transformer dialog's Package Name field: a publisher and a package
// name separated by one ".", made of ASCII letters, digits, "_" and "-"; neither part may be
// empty or a lone "-" or "_". Each broken rule appends its message.
class PackageNameValidateFunc : public ui::param::model::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override;
};
