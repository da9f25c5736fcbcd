/*
 * Checks equality, the difference between unset and empty, and move assignment for
 * UpgradeProperties. withContent() builds a filled value from the two mapping helpers; tests use
 * it as the base for changes and call it again for the expected value after a move. Lists are
 * expected to compare in order, while value tables compare by their pairs whatever the order of
 * insertion.
 */
#include "upgradeproperties.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace ui::xform::def;
using ui::param::def::constantValue;
using ui::param::def::parameterReference;
using UP = UpgradeProperties;

namespace {

UP::PortMapping mapping(const char* current, const char* next, bexa::dll::optional<int> direction)
{
    UP::PortMapping m;
    m.currentPort = QString::fromUtf8(current);
    m.newPort = QString::fromUtf8(next);
    m.direction = direction;
    return m;
}

UP::ParameterMapping parameterMapping(ui::param::def::ParameterOrConstant<QString> target)
{
    UP::ParameterMapping m;
    m.name = QStringLiteral("p");
    m.target = std::move(target);
    return m;
}

UP withContent()
{
    UP up;
    up.replacedBy = UP::ReplacedBy{QStringLiteral("pkg.Next"), 2};
    // The first direction is a set 0, so the directionUnsetVersusIn row can check that 0 is not
    // taken for unset.
    up.portMappings = {mapping("In", "Input", 0), mapping("Out", "Output", 1)};
    UP::ParameterMapping::ValueMappings values;
    values.values.insert(QStringLiteral("a"), QStringLiteral("1"));
    // aux3 stays unset, which lets the auxText row set it to an empty text and expect a
    // difference.
    values.aux2 = QStringLiteral("aux");
    UP::ParameterMapping pm = parameterMapping(constantValue<QString>(QStringLiteral("q")));
    pm.valueMappings = values;
    up.parameterMappings = {pm};
    return up;
}

struct Case
{
    const char* name;
    std::function<void(UP&)> change;
    bool staysEqual;
};

TEST(UpgradeProperties, EqualityCases)
{
    const std::vector<Case> cases = {
        {"versionUnsetVersusZero",
         [](UP& u) { u.replacedBy->version = {}; }, false},
        {"transformerNameCase",
         [](UP& u) { u.replacedBy->transformerName = QStringLiteral("PKG.Next"); }, false},
        {"portMappingOrder",
         [](UP& u) { std::swap(u.portMappings[0], u.portMappings[1]); }, false},
        {"directionUnsetVersusIn", [](UP& u) { u.portMappings[0].direction = {}; }, false},
        {"targetAlternative",
         [](UP& u) {
             // The text "q" is kept and the constant becomes a parameter reference, so a
             // comparison of the text alone would miss the change.
             u.parameterMappings[0].target = parameterReference<QString>(QStringLiteral("q"));
         },
         false},
        {"auxText", [](UP& u) { u.parameterMappings[0].valueMappings->aux3 = QString(); }, false},
        {"valueHashGainsAPair",
         [](UP& u) {
             // This is a reference into the changed copy, so the assignment below takes effect
             // there. The table ends with the pairs z and a against the base's single pair a.
             auto& values = u.parameterMappings[0].valueMappings->values;
             values.insert(QStringLiteral("z"), QStringLiteral("26"));
             ui::xform::def::ValueTable reordered;
             reordered.insert(QStringLiteral("z"), QStringLiteral("26"));
             reordered.insert(QStringLiteral("a"), QStringLiteral("1"));
             values = reordered;
         },
         false},
        {"noChange", [](UP&) {}, true},
    };
    const UP base = withContent();
    for (const Case& c : cases) {
        UP changed = base;
        c.change(changed);
        EXPECT_EQ(changed == base, c.staysEqual) << c.name;
    }
}

TEST(UpgradeProperties, HashesWithTheSamePairsAreEqualWhateverTheOrder)
{
    UP::ParameterMapping::ValueMappings a;
    a.values.insert(QStringLiteral("x"), QStringLiteral("1"));
    a.values.insert(QStringLiteral("y"), QStringLiteral("2"));
    UP::ParameterMapping::ValueMappings b;
    b.values.insert(QStringLiteral("y"), QStringLiteral("2"));
    b.values.insert(QStringLiteral("x"), QStringLiteral("1"));
    EXPECT_EQ(a, b);
}

TEST(UpgradeProperties, UnsetDiffersFromTheEmptyValue)
{
    EXPECT_EQ(UP(), UP());
    const bexa::dll::optional<UP> unset;
    const bexa::dll::optional<UP> empty = UP();
    // Two default values are equal to each other, yet an optional holding one differs from an
    // optional holding nothing.
    EXPECT_FALSE(unset == empty);
}

TEST(UpgradeProperties, MoveAssignmentTakesOverAndEmptiesTheSource)
{
    UP source = withContent();
    UP target;
    // The target starts with a mapping of its own, which the move must replace, not extend.
    target.portMappings = {mapping("x", "y", {})};
    target = std::move(source);
    EXPECT_EQ(target, withContent());
    // The moved-from source is read on purpose: its lists must have been handed over and left
    // empty.
    EXPECT_TRUE(source.portMappings.empty());
    EXPECT_TRUE(source.parameterMappings.empty());

    UP& alias = target;
    // A move that emptied its source as the last step would wipe the target here, since both are
    // the same object.
    target = std::move(alias);
    EXPECT_EQ(target, withContent());
}

} // namespace
