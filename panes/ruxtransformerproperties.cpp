/*
 * Builds the form for a transformer's names, categories and comments, and moves these values
 * between the form and a TransformerInfo. formDefinition() decides at construction which fields
 * exist; later methods ask the form through hasField(), so they work with both layouts. Loading a
 * whole TransformerInfo fills the fields and starts the pending undo operation from what they then
 * show. updateInfo() and shownValues() read the fields back, and endOperation() hands a changed
 * operation to the undo stack. A separate functor at the end checks package names.
 */
#include "ruxtransformerproperties.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>

#include "qruvlineedit.h"
#include "qruvparameter.h"
#include "qruvparameterchoice.h"
#include "qruvparameterguilinetable.h"
#include "qruvwidgetutil.h"
#include "ruvstringlist.h"
#include "uiparammodelform.h"

namespace pd = ui::param::def;
namespace pm = ui::param::model;

namespace {

// Shared by listOf() and valueOf(), which have to agree for a list to survive the trip through a
// field. Categories such as "Data Quality" contain this separator themselves, so a plain split at
// spaces would cut them in two; both directions go through the ui::core functions instead.
const QString kListSeparator = QStringLiteral(" ");
// The Categories list is never lower than this many rows.
constexpr int kFewestCategoryRows = 4;

// The category choices, in the order offered; each value is the English text whatever the
// display language.
constexpr const char* kCategoryTexts[] = {
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "3D"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Attributes"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Calculated Values"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Cartography and Reports"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Coordinates"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Data Quality"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Filters and Joins"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Format Specific"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Geometries"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Integrations"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Point Clouds"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Rasters"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Spatial Analysis"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Strings"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Web"),
    QT_TRANSLATE_NOOP("RuxTransformerProperties", "Workflows"),
};

// The children are moved into the group, so a caller has to finish setting up a parameter before
// passing it in.
pd::Parameter group(const QString& key, const QString& label, std::vector<pd::Parameter> children)
{
    pd::GroupSettings settings;
    settings.children = std::move(children);
    return pd::Parameter(key, label, pd::Parameter::LiteralType { 0 }, std::move(settings));
}

// A single-line text field without a clear button.
pd::Parameter singleLineText(const QString& key, const QString& label)
{
    pd::TextSettings text;
    text.flagD = false;
    return pd::Parameter(key, label, pd::Parameter::LiteralType { 0 }, std::move(text));
}

QList<QString> listOf(const QString& value)
{
    return ui::core::stringToList(value, kListSeparator, true, true, false, false);
}

QString valueOf(const QList<QString>& items)
{
    return ui::core::listToString(items, kListSeparator, true, false);
}

} // namespace

RuxTransformerProperties::RuxTransformerProperties(bool forNewDialog, QWidget* parent)
    : RuxTransformerProperties(createForm(forNewDialog), forNewDialog, parent)
{ }

// The view keeps a reference to the form, so the form is made before the view and, as the
// view's last child, freed after the view's field widgets.
RuxTransformerProperties::RuxTransformerProperties(
    pm::Form* form, bool forNewDialog, QWidget* parent)
    : QRUVQueryView(*form, parent, nullptr, nullptr, true)
{
    (void)forNewDialog;
    // The view owns the form from here on; createForm() hands out a bare pointer that nobody else
    // frees.
    form->setParent(this);
    setConserveHorizontalSpace(true);
    // Both name fields exist only in the new-transformer layout. In the other one these two calls
    // find no field and do nothing.
    setDefaultText(kTransformerPackName, tr("<publisher-uid>.<package-uid>"));
    setDefaultText(kTransformerName, tr("DemoGreeter"));
    fitCategoriesList();
}

RuxTransformerProperties::~RuxTransformerProperties() = default;

// The layout for a new transformer has the package name and name fields but no comments; the other
// has the comments but no name fields. Alternate names and categories are in both. A method that
// touches a field found in one layout only must cope with its absence.
pd::Form RuxTransformerProperties::formDefinition(bool forNewDialog)
{
    pd::Form form;

    std::vector<pd::Parameter> package;
    if (forNewDialog) {
        pd::Parameter packageName = singleLineText(kTransformerPackName, tr("Package Name"));
        packageName.flagA = false;
        package.push_back(std::move(packageName));
    }
    // Added even when it has no children, so the package group is the first group in both layouts.
    form.parameters.push_back(group(kPackageNameGrp, QString(), std::move(package)));

    std::vector<pd::Parameter> properties;
    if (forNewDialog)
        properties.push_back(singleLineText(kTransformerName, QObject::tr("Name")));

    // getAliases() takes each entry of the table's value as one name, so adding a second column
    // would also mean changing how that value is read.
    pd::Parameter aliasColumn;
    aliasColumn.name = QStringLiteral("AlternateName");
    aliasColumn.label = tr("Alternate Name");
    pd::TableSettings aliasTable;
    aliasTable.columns.push_back(std::move(aliasColumn));
    aliasTable.flagG = false;
    pd::Parameter aliases(kTransformerAliases, tr("Alternate Names"),
        pd::Parameter::LiteralType { 0 }, std::move(aliasTable));
    aliases.flagA = false;
    properties.push_back(std::move(aliases));

    // The first argument is the value that getCategories() reads back, the second the label on
    // display. Using the translated text for both would make the stored categories depend on the
    // user's language. The table's words must stay within Latin-1 for this conversion.
    std::vector<pd::ChoiceElement> categoryChoices;
    for (const char* text : kCategoryTexts)
        categoryChoices.emplace_back(QString::fromLatin1(text), tr(text));
    pd::ChoiceSettings categoryChoice;
    categoryChoice.choices = std::move(categoryChoices);
    pd::Parameter categories(kTransformerCategories, tr("Categories"),
        pd::Parameter::LiteralType { 0 }, pd::ListboxSettings {});
    categories.choice = std::move(categoryChoice);
    properties.push_back(std::move(categories));

    form.parameters.push_back(
        group(kTransformerPropertiesGrp, tr("Transformer Properties"), std::move(properties)));

    if (!forNewDialog) {
        pd::TextSettings commentText;
        commentText.flagC = true;
        pd::Parameter comments(kTransformerComments, tr("Comments"),
            pd::Parameter::LiteralType { 1 }, std::move(commentText));
        comments.flagA = false;
        std::vector<pd::Parameter> commentChildren;
        commentChildren.push_back(std::move(comments));
        pd::Parameter commentGroup
            = group(kTransformerCommentGrp, tr("Developer Comments"), std::move(commentChildren));
        // group() has just stored GroupSettings in this parameter, so the get cannot throw; with
        // other settings it would.
        auto& disclosure = std::get<pd::GroupSettings>(commentGroup.settings);
        disclosure.numberA = 1;
        disclosure.flagA = true;
        form.parameters.push_back(std::move(commentGroup));
    }
    return form;
}

pm::Form* RuxTransformerProperties::createForm(bool forNewDialog)
{
    return new pm::Form(formDefinition(forNewDialog), nullptr, nullptr);
}

// The constructor does not keep its forNewDialog argument, so the presence of a field is how the
// other methods tell the layouts apart.
bool RuxTransformerProperties::hasField(const QString& key) const
{
    return form().parameterByName(key, false) != nullptr;
}

// A missing field and an empty one both give an empty string. Callers for which the difference
// matters ask hasField() first.
QString RuxTransformerProperties::fieldValue(const QString& key) const
{
    const pm::Parameter* parameter = form().parameterByName(key, false);
    return parameter ? parameter->value() : QString();
}

// A key the layout lacks is ignored without a message.
void RuxTransformerProperties::setFieldValue(const QString& key, const QString& value)
{
    if (pm::Parameter* parameter = form().parameterByName(key, false))
        parameter->setValue(value);
}

void RuxTransformerProperties::setDefaultText(const QString& key, const QString& text)
{
    if (QRUVParameter* field = parameterNamed(key)) {
        if (QRUVLineEdit* lineEdit = field->lineEdit())
            lineEdit->setDefaultText(text);
    }
}

// Text still being typed in a cell editor is not yet part of the form's value, so it has to be
// committed before the value is read. Although const, this changes what the table holds and ends
// the user's cell edit.
void RuxTransformerProperties::commitOpenAliasEdit() const
{
    if (auto* table = qobject_cast<QRUVParameterGuiLineTable*>(parameterNamed(kTransformerAliases)))
        table->forceEditCommit();
}

// Null when the layout has no such field or the field is not a list box; both callers check for
// it.
QListWidget* RuxTransformerProperties::categoriesList() const
{
    auto* field = qobject_cast<QRUVParameterListBox*>(parameterNamed(kTransformerCategories));
    return field ? field->listWidget() : nullptr;
}

void RuxTransformerProperties::fitCategoriesList()
{
    QListWidget* list = categoriesList();
    if (!list)
        return;
    // Its wish is the height of all its rows, as the style draws them; the pane's layout
    // gives it that where there is room and takes it down to a few rows where there is not.
    list->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // A horizontal scroll bar would take its height from the rows, and the minimum computed below
    // does not allow for one.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMaximumHeight(QWIDGETSIZE_MAX);
    // With the 16 categories this gives 4 rows: at 17 pixels a row and a frame of 1, the minimum
    // is 4 * 17 + 2 * 1 = 70. For an empty list sizeHintForRow(0) is -1, but the factor of 0 rows
    // cancels it and only the frame remains.
    const int rows = std::min(kFewestCategoryRows, list->count());
    list->setMinimumHeight(rows * list->sizeHintForRow(0) + 2 * list->frameWidth());
    // Preferred lets the layout both shrink the list below its size hint, down to the minimum set
    // above, and stretch it. The horizontal policy is kept as it was.
    list->setSizePolicy(list->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    // Whenever the list gets lower or higher, the first category chosen stays in view.
    connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this,
        [this] { scrollToFirstCategory(); });
}

// First means topmost in the list, not first in the order of choosing. With nothing checked the
// scroll position stays as it is.
void RuxTransformerProperties::scrollToFirstCategory() const
{
    QListWidget* list = categoriesList();
    if (!list)
        return;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->checkState() == Qt::Checked) {
            list->scrollToItem(list->item(row), QAbstractItemView::EnsureVisible);
            return;
        }
    }
}

void RuxTransformerProperties::setInfo(const ui::xform::def::TransformerInfo& info)
{
    if (hasField(kTransformerName)) {
        // The last point separates package and name, because the package holds a point itself:
        // "pub.pkg.Greeter" gives "pub.pkg" and "Greeter". A name without a point goes into the
        // name field whole.
        const qsizetype point = info.name.lastIndexOf(QLatin1Char('.'));
        if (point < 0) {
            setFieldValue(kTransformerName, info.name);
        } else {
            setFieldValue(kTransformerPackName, info.name.left(point));
            setFieldValue(kTransformerName, info.name.mid(point + 1));
        }
    }
    // On the first load there is no pending operation yet, so this call only fills the fields. On
    // a later load the operation it updates is replaced just below, and an edit not yet committed
    // is dropped with it.
    setInfo(info.aliases, info.categories, info.comments);
    // The baseline is read back from the form, so loading never counts as an edit.
    m_pendingOperation = std::make_unique<RuxTransformerPropertiesOperation>(*this, shownValues());
}

// Shows the three lists without touching the name fields. The pending operation, where there is
// one, is kept and gets a new baseline, so values set through here do not count as an edit by the
// user.
void RuxTransformerProperties::setInfo(
    const QList<QString>& aliases, const QList<QString>& categories, const QList<QString>& comments)
{
    setFieldValue(kTransformerAliases, valueOf(aliases));
    setFieldValue(kTransformerCategories, valueOf(categories));
    // Checking items does not move the list, so the first chosen category could otherwise be out
    // of sight after loading.
    scrollToFirstCategory();
    if (hasField(kTransformerComments)) {
        setFieldValue(kTransformerComments,
            ui::core::ruvParsableTextEncode(comments.join(QLatin1Char('\n'))));
        // The value is read back from the field, not reused from above, because getComments()
        // later passes the field's own text to readBack(). The list is given along with it since
        // the text alone is ambiguous: one comment "a\nb" and two comments "a" and "b" join to the
        // same text.
        m_givenComments.give(comments, fieldValue(kTransformerComments));
    }
    // Null before the first full load, and also while commitPendingSnapshot() runs the do step,
    // since the operation has then been moved to the undo stack.
    if (m_pendingOperation)
        m_pendingOperation->setPreviousValues(shownValues());
}

// Writes only what the layout can show: without name fields info.name keeps its value, and without
// a comments field so does info.comments. The caller can therefore pass in the existing info and
// have just the edited parts replaced.
void RuxTransformerProperties::updateInfo(ui::xform::def::TransformerInfo& info) const
{
    if (hasField(kTransformerName)) {
        const QString package = fieldValue(kTransformerPackName);
        const QString name = fieldValue(kTransformerName);
        // The reverse of the split in setInfo(). An empty package gives the bare name, without a
        // leading point.
        info.name = package.isEmpty() ? name : package + QLatin1Char('.') + name;
    }
    info.categories = getCategories();
    info.aliases = getAliases();
    if (hasField(kTransformerComments))
        info.comments = getComments();
}

QList<QString> RuxTransformerProperties::getAliases() const
{
    // Has to come before the read, or a name still open in its cell editor would be left out.
    commitOpenAliasEdit();
    return listOf(fieldValue(kTransformerAliases));
}

QList<QString> RuxTransformerProperties::getCategories() const
{
    return listOf(fieldValue(kTransformerCategories));
}

QList<QString> RuxTransformerProperties::getComments() const
{
    if (!hasField(kTransformerComments))
        return {};
    const QString value = fieldValue(kTransformerComments);
    return m_givenComments.readBack(
        value, [&value] { return linesOfText(ui::core::ruvParsableTextDecode(value)); });
}

// The three members have the same type, so a wrong order here would compile unnoticed; it has to
// follow the struct: aliases, categories, comments. Reading the aliases ends an open cell edit, so
// this should not be called while the user is still typing.
RuxTransformerPropertiesValues RuxTransformerProperties::shownValues() const
{
    return { getAliases(), getCategories(), getComments() };
}

QString RuxTransformerProperties::getWarningMessage() const
{
    return QString();
}

// An open cell editor counts as a change by itself, even if its text is still the old one. The
// order of the two tests matters: isChanged() runs only when no editor is open.
bool RuxTransformerProperties::holdsPendingChange() const
{
    if (!m_pendingOperation)
        return false;
    // Reading the alternate names would close the cell editor the user types into.
    return qruv::hasOpenCellEditor(*this) || m_pendingOperation->isChanged();
}

// Answers 0 when an edit went to the undo stack and 1 when there was nothing to commit or no
// editor window. This pane does no validation, so `invalid` keeps the value the caller gave it.
int RuxTransformerProperties::endOperation(bool& invalid)
{
    (void)invalid;
    return commitPendingSnapshot(m_pendingOperation, [this] { return shownValues(); });
}

// Runs all the checks instead of stopping at the first failure, and appends to `message` without
// clearing it. An empty text, for example, splits into one empty part: it fails the count of two
// and then the check for empty parts, so two messages are added.
bool PackageNameValidateFunc::operator()(const QString& text, QString& message) const
{
    bool valid = true;
    const QList<QString> parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2) {
        message += QObject::tr(
            "Package should contain a publisher-uid and package-uid separated by a .");
        valid = false;
    }
    // The whole text, up to its very end ("$" alone would let a last line break through).
    static const QRegularExpression allowed(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_.-]*")));
    // Points are allowed here because the count of parts above already limits them to one. The
    // pattern also accepts an empty text, which the other checks report.
    if (!allowed.match(text).hasMatch()) {
        message += QObject::tr(
            "Package name should only contain underscores, hyphens, ascii characters "
            "(A-Za-z) or numbers to comply with python naming conventions for modules.");
        valid = false;
    }
    // Catches what the count of two lets through: "pub." splits into "pub" and an empty part, and
    // in "pub.-" the second part is a lone hyphen.
    for (const QString& part : parts) {
        if (part.isEmpty()) {
            message += QObject::tr(
                "Package names must have at least one character before and after a .");
            valid = false;
        } else if (part == QLatin1String("-") || part == QLatin1String("_")) {
            message += QObject::tr(
                "Package names must have at least one non special character before and after a .");
            valid = false;
        }
    }
    return valid;
}
