#include <QTest>

#include "constants.h"
#include "ruvcore.h"
#include "uiparammodelattributetypes.h"

// The default attribute type is the type new attributes of parameters get, and one the
// attribute type choices offer.
class UiCoreDefaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultAttributeType()
    {
        QCOMPARE(ui::core::Core::kDefaultAttributeType, QStringLiteral("varchar(200)"));
        QCOMPARE(ui::param::def::guitype::kParmNewAttrDefaultConfig,
                 ui::param::def::guitype::kParmNewAttrConfigOptionType + ui::core::Core::kDefaultAttributeType);
        QVERIFY(ui::param::model::attributeTypes(QString()).contains(ui::core::Core::kDefaultAttributeType));
    }
};

QTEST_MAIN(UiCoreDefaultsTest)
#include "tst_uicoredefaults.moc"
