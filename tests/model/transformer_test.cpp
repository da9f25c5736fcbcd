/*
 * Checks comparison, copying, moving and destruction of the transformer definition types.
 * version() builds a filled value whose number also appears in a comment and a parameter name, so
 * calls with the same number give equal values and calls with different numbers do not. Tests can
 * therefore call it again for the expected value after a move or a sort. The upgrade warning takes
 * part in copies but not in equality, so tests that care about it compare it separately.
 */
#include "editorconstants.h"
#include "transformer.h"

#include <gtest/gtest.h>

#include <QList>

#include <algorithm>
#include <functional>
#include <string>

using namespace ui::xform::def;

namespace {

TransformerVersion version(int number)
{
    TransformerVersion v;
    v.version = number;
    v.comments = {QStringLiteral("comment %1").arg(number)};
    // The empty middle line is there for the emptyTemplateLine row, which removes it and expects a
    // difference.
    v.executionTemplate = {QStringLiteral("line 1"), QString(), QStringLiteral("line 3")};
    v.form.title = QStringLiteral("Form");
    v.form.parameters = {ui::param::def::Parameter(QStringLiteral("P%1").arg(number))};
    InputPort a;
    a.name = QStringLiteral("A");
    InputPort b;
    b.name = QStringLiteral("B");
    v.inputPorts = {a, b};
    OutputPort out;
    out.name = QStringLiteral("OUT");
    v.outputPorts = {out};
    // Set to a default value, so that the row which resets it compares unset with empty.
    v.upgradeProperties = UpgradeProperties();
    return v;
}

struct Case
{
    const char* name;
    std::function<void(TransformerVersion&)> change;
    bool staysEqual;
};

TEST(TransformerVersion, EqualityLeavesOutTheUpgradeWarningOnly)
{
    // Several rows assign an empty or zero value to a field that version() does not touch, so
    // equality must tell such a value from the default.
    const std::vector<Case> cases = {
        {"upgradeWarning", [](auto& v) { v.upgradeWarning = QStringLiteral("<b>warn</b>"); },
         true},
        {"auxText", [](auto& v) { v.auxText = QString(); }, false},
        {"auxIndex", [](auto& v) { v.auxIndex = 0; }, false},
        {"upgradePropertiesUnset", [](auto& v) { v.upgradeProperties = {}; }, false},
        {"inputPortOrder", [](auto& v) { std::swap(v.inputPorts[0], v.inputPorts[1]); }, false},
        {"featureHolding", [](auto& v) { v.featureHolding = 0; }, false},
        {"deprecated", [](auto& v) { v.deprecated = Deprecated(); }, false},
        {"formTitle", [](auto& v) { v.form.title = {}; }, false},
        {"comments", [](auto& v) { v.comments.append(QString()); }, false},
        {"changeLog", [](auto& v) { v.changeLog.append(QStringLiteral("x")); }, false},
        {"emptyTemplateLine", [](auto& v) { v.executionTemplate.removeAt(1); }, false},
    };
    const TransformerVersion base = version(3);
    for (const Case& c : cases) {
        TransformerVersion changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.staysEqual) << c.name;
        // Compared in both directions, since an operator== that looks at one side's fields first
        // could give different answers.
        EXPECT_EQ(base == changed, c.staysEqual) << c.name;
    }
}

TEST(TransformerVersion, SelfMoveKeepsTheVersion)
{
    TransformerVersion v = version(2);
    v.upgradeWarning = QStringLiteral("w");
    // The reference keeps the self-move from being obvious to the compiler, which may warn about
    // it.
    TransformerVersion& alias = v;
    v = std::move(alias);
    EXPECT_EQ(v, version(2));
    // Equality skips the warning, so the line above would pass even if the move had lost it.
    EXPECT_EQ(v.upgradeWarning, bexa::dll::optional<QString>(QStringLiteral("w")));
    EXPECT_EQ(v.form.parameters.size(), 1u);
}

TEST(TransformerVersion, AssignmentCopiesEveryFieldIncludingTheWarning)
{
    TransformerVersion source = version(5);
    source.upgradeWarning = QStringLiteral("warn");
    TransformerVersion target = version(1);
    target = source;
    EXPECT_EQ(target, source);
    EXPECT_EQ(*target.upgradeWarning, QStringLiteral("warn"));
}

TEST(TransformerVersion, SortingMovesLeaveVersionsIntact)
{
    QList<TransformerVersion> versions = {version(1), version(3), version(2)};
    // Sorting 1, 3, 2 into descending order makes std::sort move elements about, so a move that
    // dropped a compared field would show up below. The loop expects 3, 2, 1.
    std::sort(versions.begin(), versions.end(),
              [](const TransformerVersion& a, const TransformerVersion& b) {
                  return a.version > b.version;
              });
    ASSERT_EQ(versions.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(versions[i], version(3 - i));
}

TEST(TransformerInfo, AssignmentCarriesTheOpaqueFlags)
{
    TransformerInfo source;
    source.name = QStringLiteral("pkg.Name");
    // Both low bytes are non-zero, so an assignment that narrowed the value to one byte would be
    // noticed.
    source.opaqueFlags = 0x0102;
    TransformerInfo target;
    target = source;
    EXPECT_EQ(target.opaqueFlags, 0x0102);
    TransformerInfo moved;
    // The move comes after the copy because it may empty source.
    moved = std::move(source);
    EXPECT_EQ(moved.opaqueFlags, 0x0102);
    EXPECT_EQ(moved.name, QStringLiteral("pkg.Name"));
}

TEST(Transformer, DefaultIsEmpty)
{
    const Transformer t;
    EXPECT_TRUE(t.info.name.isEmpty());
    EXPECT_TRUE(t.info.categories.isEmpty());
    EXPECT_TRUE(t.info.aliases.isEmpty());
    EXPECT_TRUE(t.info.comments.isEmpty());
    EXPECT_EQ(t.info.opaqueFlags, 0);
    EXPECT_TRUE(t.versions.isEmpty());
    EXPECT_EQ(t, kblank_transformer_info);
}

// Counts its own destructions in an int owned by the test. That int must outlive the object, so it
// is declared outside the inner block.
class Legacy : public UnmigratedItem
{
public:
    explicit Legacy(int& destroyed) : m_destroyed(destroyed) {}
    ~Legacy() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

TEST(RUXTransformer, DestroysItsUnmigratedData)
{
    int destroyed = 0;
    {
        std::vector<RUXTransformer> read(1);
        read[0].versions = {version(1)};
        UnmigratedVersionData data;
        data.items.push_back(std::make_unique<Legacy>(destroyed));
        data.items.push_back(std::make_unique<Legacy>(destroyed));
        // The items are held by unique_ptr and cannot be copied, so data has to be moved in.
        read[0].unmigratedVersions.emplace(1, std::move(data));
        const Transformer first = read[0];
        EXPECT_EQ(first.versions.size(), 1);
    }
    // Read after the block has destroyed both read and first. A count of 2 means that neither item
    // leaked or was deleted twice.
    EXPECT_EQ(destroyed, 2);
}

} // namespace
