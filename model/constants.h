// Constants shared by the editor's source units: patterns, suffix lists, names, parameter
// GUI-type keywords and option keys, help identifiers, MIME types and two ready-made
// parameters. Each is an inline const built from its literal before main() runs; none is
// built from another. The editor window's own object names and texts are in
// editorconstants.h.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <utility>

#include "bexa/obsoletestring.h"
#include "parameter.h"
#include "ports.h"

// ---- common patterns and names ----------------------------------------------------------

inline const QString kNullStr;
// A list index in braces: {0}, {12}; not {}.
inline const QRegularExpression kListBracesWithIndex(QStringLiteral(R"re(\{[0-9]+\})re"));
// Braces with an optional index: {}, {0}, {12}.
inline const QRegularExpression kListBracesWithOptionalIndex(
    QStringLiteral(R"re(\{[0-9]*\})re"));
// The head of an engine function call: @Name.Part(
inline const QRegularExpression kRuvFunctionExp(QStringLiteral(R"re(@[a-zA-Z0-9.]+\()re"));
// Nothing anchors the pattern, so it finds an address inside longer text; checking that a whole
// string is one needs anchors added. The domain class also accepts full stops and takes as much as
// it can, then gives characters back: for the domain b.co it first takes all four, then backs off
// to b so that the full stop and the two letters can match. The domain b.c fails, since the last
// part needs at least two letters.
inline const QRegularExpression kEmailExp(
    QStringLiteral(R"re([a-zA-Z0-9._%+-]{1,64}@[a-zA-Z0-9.-]{1,254}\.[a-zA-Z]{2,})re"));
inline const QRegularExpression kSimpleUrlExp(
    QStringLiteral(R"re(((http|ftp|https|ftps|sftp)://[-a-zA-Z0-9:@;?&=/%+.*!'(),$_{}^~[\]`#|]+))re"),
    QRegularExpression::CaseInsensitiveOption);
// Wildcards joined by semicolons in one string. The same ten patterns, in the same order, open
// kArchiveCompressedExts; the two are separate literals, so a new archive type has to be entered
// in both to keep them equal.
inline const QString kArchiveFilesSuffixes =
    QStringLiteral("*.7z;*.7zip;*.rar;*.rvz;*.tar;*.tar.bz2;*.tar.gz;*.tgz;*.zip;*.zipx");
// These wildcards also match some archives: out.tar.gz fits both "*.tar.gz" and "*.gz". Code that
// tells an archive from a single compressed file has to try the archive patterns first.
inline const QString kCompressedFilesSuffixes = QStringLiteral("*.bz2;*.gz");
// The ten archive patterns followed by the two of kCompressedFilesSuffixes, already split. Entries
// keep their "*." and so work as wildcards; comparing one directly with QFileInfo::suffix() fails,
// since that gives gz and not "*.gz".
inline const QList<QString> kArchiveCompressedExts{
    QStringLiteral("*.7z"),      QStringLiteral("*.7zip"),   QStringLiteral("*.rar"),
    QStringLiteral("*.rvz"),     QStringLiteral("*.tar"),    QStringLiteral("*.tar.bz2"),
    QStringLiteral("*.tar.gz"),  QStringLiteral("*.tgz"),    QStringLiteral("*.zip"),
    QStringLiteral("*.zipx"),    QStringLiteral("*.bz2"),    QStringLiteral("*.gz")};
// Qt accepts this separator in file paths on Windows too, so paths can be joined with it before
// they reach QFile or QDir.
inline const QString kDirSeparator = QStringLiteral("/");
// A single backslash; the other one in the source is its escape, so the string has length 1.
inline const QString kDirBadSeparator = QStringLiteral("\\");
// Bare names with no folder and no .exe, so a check for the file on Windows has to add the
// extension. "ruv" is also the start of "ruvworker": match a program name in full, or the worker
// is taken for this one.
inline const QString kRUVExecutable = QStringLiteral("ruv");
inline const QString kRUVWorkerExecutable = QStringLiteral("ruvworker");
// The separator entry of choice lists.
inline const QString kSeparatorChoice = QStringLiteral("-----");

// ---- attribute types that take a width --------------------------------------------------

namespace ui::xform::def {
// Members are given by number, so the set depends on the numbering of OutputPort::AttrType: if
// those values shift, this still compiles but picks out other types. The numbers are not one run
// (3 to 6, then 22), which is why membership is tested with contains() and not with a range; 7 is
// outside. A QSet has no fixed iteration order, so nothing should rely on the order written here.
inline const QSet<OutputPort::AttrType> widthAttrSet{
    OutputPort::AttrType{3}, OutputPort::AttrType{4}, OutputPort::AttrType{5},
    OutputPort::AttrType{6}, OutputPort::AttrType{22}};
} // namespace ui::xform::def

// ---- the revert question ----------------------------------------------------------------
// The informative text asked when a pending edit is invalid; "%1" receives the description of
// the invalid inputs. The constant holds the untranslated text: show
// revertInvalidWarningMessage(), which translates it when called (translations are installed
// only after start-up).

inline const QString kRevertInvalidWarningMessage = QStringLiteral(
    "%1<br><br>Do you want to revert them to the previous valid state? Some fields might not be "
    "revertable and will be forced into a valid state.<br><br>Press No to continue editing.");

// kRevertInvalidWarningMessage translated in the general ("QObject") context.
QString revertInvalidWarningMessage();

// ---- ArcGIS compatibility values --------------------------------------------------------

namespace ui::core {
// "Not set" is itself a non-empty string, so isEmpty() does not detect it; compare with this
// constant.
inline const QString kArcGISCompatibilityNotSet = QStringLiteral("ARCGIS_NOT_SET");
inline const QString kArcGISCompatibilityAuto = QStringLiteral("ARCGIS_AUTO");
// The two named products lack the "ARCGIS_" start of the two special values above. "ARCGISPRO"
// still begins with "ARCGIS", so a prefix test without the underscore would put it in the wrong
// group.
inline const QString kArcGISCompatibilityArcMap = QStringLiteral("ARCMAP");
inline const QString kArcGISCompatibilityArcGISPro = QStringLiteral("ARCGISPRO");
} // namespace ui::core

// ---- parameter GUI-type keywords --------------------------------------------------------

namespace ui::param::def::guitype {
// Starts with the key in kParmNewAttrConfigOptionType, but as a literal of its own: a change to
// the key has to be made here too. Cutting the five characters of "TYPE:" leaves "varchar(200)".
inline const QString kParmNewAttrDefaultConfig = QStringLiteral("TYPE:varchar(200)");
inline const QString kParmNewAttrConfigOptionType = QStringLiteral("TYPE:");
// Many keywords in this block begin with another one, so they have to be compared whole.
// "STRING_OR_CHOICE" starts with "STRING", and a startsWith() test for the shorter word would
// accept it, along with "STRING_OR_NUM" and "STRING_ENCODED". If a prefix test can't be avoided,
// the longer keyword goes first.
inline const QString kParmTypeStringChoice = QStringLiteral("STRING_OR_CHOICE");
inline const QString kParmTypeStringOrNum = QStringLiteral("STRING_OR_NUM");
inline const QString kParmTypeStringOrLookupChoice = QStringLiteral("STRING_OR_LOOKUP_CHOICE");
inline const QString kParmTypeStringOrEncoding = QStringLiteral("STRING_OR_ENCODING");
inline const QString kParmTypeActiveChoice = QStringLiteral("ACTIVECHOICE");
// The word order differs from "LOOKUP_CHOICE": here LOOKUP comes last, so stripping a leading
// "LOOKUP" finds one and misses the other.
inline const QString kParmTypeActiveChoiceLookup = QStringLiteral("ACTIVECHOICE_LOOKUP");
inline const QString kParmTypeActiveCheck = QStringLiteral("ACTIVECHECK");
inline const QString kParmTypeActiveCheckWithLabel = QStringLiteral("ACTIVECHECK_WITHLABEL");
inline const QString kParmTypeCheckBox = QStringLiteral("CHECKBOX");
inline const QString kParmTypeCheckBoxWithLabel = QStringLiteral("CHECKBOX_WITHLABEL");
inline const QString kParmTypeActiveGroup = QStringLiteral("ACTIVEGROUP");
// Contains "DISCLOSUREGROUP" and ends in "GROUP", as do several other keywords, among them
// "NAMEDGROUP" and "RADIOPARAMETERGROUP". Testing with contains() or endsWith() would therefore
// merge different kinds of group.
inline const QString kParmTypeActiveDisclosureGroup = QStringLiteral("ACTIVEDISCLOSUREGROUP");
inline const QString kParmTypeDisclosureGroup = QStringLiteral("DISCLOSUREGROUP");
inline const QString kParmTypeChoice = QStringLiteral("CHOICE");
inline const QString kParmTypeListbox = QStringLiteral("LISTBOX");
inline const QString kParmTypeClassicListbox = QStringLiteral("CLASSICLISTBOX");
inline const QString kParmTypeSingleSelect = QStringLiteral("SINGLE_SELECT");
inline const QString kParmTypeMultiSelect = QStringLiteral("MULTI_SELECT");
inline const QString kParmTypeLookup = QStringLiteral("LOOKUP");
inline const QString kParmTypeLookupChoice = QStringLiteral("LOOKUP_CHOICE");
inline const QString kParmTypeLookupListbox = QStringLiteral("LOOKUP_LISTBOX");
// The spelling can't be worked out by rule: "COLOR_PICK" and "GEOMETRY_PICK" have an underscore,
// "ICONPICK" and "FONTPICK" have none. Use the constants instead of composing a keyword.
inline const QString kParmTypeColorPick = QStringLiteral("COLOR_PICK");
inline const QString kParmTypeIconPick = QStringLiteral("ICONPICK");
inline const QString kParmTypeCoordSys = QStringLiteral("COORDSYS");
// The keyword says DIRNAME where the constant says Directory; "MULTIDIR" and "MULTIDIRECTORY"
// further down are two more distinct keywords, the first being the start of the second.
inline const QString kParmTypeDirectory = QStringLiteral("DIRNAME");
inline const QString kParmTypeDirectorySrc = QStringLiteral("DIRNAME_SRC");
inline const QString kParmTypeFileName = QStringLiteral("FILENAME");
inline const QString kParmTypeFloat = QStringLiteral("FLOAT");
inline const QString kParmTypeFloatChoice = QStringLiteral("FLOAT_OR_CHOICE");
// Same text as kParmTypeRange below. In a chain of comparisons the second of the two can't be
// reached, and a map keyed by both keeps a single entry.
inline const QString kParmTypeRangeSlider = QStringLiteral("RANGE_SLIDER");
inline const QString kParmTypeInteger = QStringLiteral("INTEGER");
// A keyword separate from "INTEGER", so code that accepts integers has to test both. It is also
// the start of "INTEGER" and of "INT_OR_CHOICE", which rules out a prefix test.
inline const QString kParmTypeIntLegacy = QStringLiteral("INT");
inline const QString kParmTypeIntChoice = QStringLiteral("INT_OR_CHOICE");
inline const QString kParmTypePassword = QStringLiteral("PASSWORD");
inline const QString kParmTypeRange = QStringLiteral("RANGE_SLIDER");
inline const QString kParmTypeText = QStringLiteral("TEXT");
inline const QString kParmTypeString = QStringLiteral("STRING");
inline const QString kParmTypeGroup = QStringLiteral("GROUP");
// Equals "STRING" plus kParmSuffixEncoded. "FEATURE_TYPES_ENCODED" and "LISTBOX_ENCODED" are
// formed likewise: dropping the last eight characters of the latter leaves "LISTBOX".
// "STRING_OR_ENCODING" is not of this form, as it ends in ENCODING.
inline const QString kParmTypeStringEncoded = QStringLiteral("STRING_ENCODED");
inline const QString kParmTypeDivider = QStringLiteral("DIVIDER");
inline const QString kParmTypeMessage = QStringLiteral("MESSAGE");
inline const QString kParmTypeDynamicSingleSelect = QStringLiteral("DYNAMIC_SINGLE_SELECT");
inline const QString kParmTypeDynamicMultiSelect = QStringLiteral("DYNAMIC_MULTI_SELECT");
inline const QString kParmTypeFeatureTypes = QStringLiteral("FEATURE_TYPES");
inline const QString kParmTypeFeatureTypesEncoded = QStringLiteral("FEATURE_TYPES_ENCODED");
inline const QString kParmTypeListboxEncoded = QStringLiteral("LISTBOX_ENCODED");
// The start of "ATTRLIST", "ATTRLIST_COMMAS" and "ATTR_OR_LIST_ATTR" too, so only an exact
// comparison singles out this keyword.
inline const QString kParmTypeAttr = QStringLiteral("ATTR");
inline const QString kParmTypeEncoding = QStringLiteral("ENCODING");
inline const QString kParmTypeMultiFile = QStringLiteral("MULTIFILE");
inline const QString kParmTypeMultiDir = QStringLiteral("MULTIDIR");
inline const QString kParmTypeFileOrUrl = QStringLiteral("FILE_OR_URL");
// One of three similar keywords, with "FILENAME_EXISTING" and "FILEMUSTEXIST". The last has no
// "FILENAME" in it, so a test for that prefix finds two of the three.
inline const QString kParmTypeFileNameMustExist = QStringLiteral("FILENAME_MUSTEXIST");
// Same text as kTextEditPrefix, used here as a full keyword. Equality picks the plain editor;
// startsWith() takes in its variants as well, such as "TEXT_EDIT_OR_NUM" and "TEXT_EDIT_SQL_CFG".
inline const QString kParmTypeTextEdit = QStringLiteral("TEXT_EDIT");
inline const QString kParmTypeTextEditOrNum = QStringLiteral("TEXT_EDIT_OR_NUM");
inline const QString kParmTypeGquery = QStringLiteral("GQUERY");
inline const QString kParmTypeRangeMap = QStringLiteral("RANGEMAP");
inline const QString kParmTypeGuiLineTable = QStringLiteral("GUI_LINE_TABLE");
inline const QString kParmTypeFileNameExisting = QStringLiteral("FILENAME_EXISTING");
// Differs from the next keyword by the final S alone, so a prefix test for this one also accepts
// "NEW_ATTRS".
inline const QString kParmTypeNewAttr = QStringLiteral("NEW_ATTR");
inline const QString kParmTypeNewAttrs = QStringLiteral("NEW_ATTRS");
inline const QString kParmTypeOAuth = QStringLiteral("OAUTH");
inline const QString kParmTypeOrderedList = QStringLiteral("ORDEREDLIST");
inline const QString kParmTypeAuthenticator = QStringLiteral("AUTHENTICATOR");
inline const QString kParmTypeNamedGroup = QStringLiteral("NAMEDGROUP");
inline const QString kParmTypePCType = QStringLiteral("PC_TYPE");
inline const QString kParmTypePCComponent = QStringLiteral("PC_COMPONENT");
inline const QString kParmTypeUserDefinedList = QStringLiteral("USER_DEFINED_LIST");
inline const QString kParmTypeUserDefinedArray = QStringLiteral("USER_DEFINED_ARRAY");
inline const QString kParmTypeMapnikConfig = QStringLiteral("MAPNIKCONFIG");
inline const QString kParmTypeColor = QStringLiteral("COLOR");
inline const QString kParmTypeAttrListCommas = QStringLiteral("ATTRLIST_COMMAS");
inline const QString kParmTypeAttrList = QStringLiteral("ATTRLIST");
// Three date keywords follow one another: "DATETIME", "DATE_TIME" and "DATE". The underscore makes
// the first two different strings, and "DATE" is the start of both, so test for it by equality or
// last.
inline const QString kParmTypeDateTime = QStringLiteral("DATETIME");
inline const QString kParmTypeOldDateTime = QStringLiteral("DATE_TIME");
inline const QString kParmTypeDate = QStringLiteral("DATE");
inline const QString kParmTypeTextEditWebSocket = QStringLiteral("TEXT_EDIT_WEBSOCKET");
// Written with an underscore after NAMED, as is "NAMED_DB_CONNECTION"; "NAMEDGROUP" and
// "NAMEDMESSAGE" have none. A search for "NAMED_" therefore finds the connections but not the
// other two.
inline const QString kParmTypeNamedConnection = QStringLiteral("NAMED_CONNECTION");
inline const QString kParmTypeNamedDbConnection = QStringLiteral("NAMED_DB_CONNECTION");
inline const QString kParmTypeUrl = QStringLiteral("URL");
// Shares the ten characters "MULTIPARAM" with the next keyword, then parts from it; neither is the
// start of the other.
inline const QString kParmTypeMultiParamController = QStringLiteral("MULTIPARAMCONTROLLER");
inline const QString kParmTypeMultiParameter = QStringLiteral("MULTIPARAMETER");
inline const QString kParmTypeRadioParameterGroup = QStringLiteral("RADIOPARAMETERGROUP");
inline const QString kParmTypeNamedMessage = QStringLiteral("NAMEDMESSAGE");
// The T and H forms carry their letter in the middle ("SDE_T_VERSION_LIST"), so neither contains
// this text, and a test for one of the three does not catch the others.
inline const QString kParmSdeVersion_deprecated = QStringLiteral("SDE_VERSION_LIST");
inline const QString kParmSdeTVersion = QStringLiteral("SDE_T_VERSION_LIST");
inline const QString kParmTypeTextEditSqlCfg = QStringLiteral("TEXT_EDIT_SQL_CFG");
inline const QString kParmTypeListName = QStringLiteral("LIST_NAME");
inline const QString kParmTypeListAttr = QStringLiteral("LIST_ATTR");
inline const QString kParmTypeFontpick = QStringLiteral("FONTPICK");
// Ends in "LIST_ATTR" but not in kParmSuffixOrAttr, because LIST stands between "_OR_" and "ATTR".
// Suffix stripping with "_OR_ATTR" leaves it whole.
inline const QString kParmTypeAttrOrListAttr = QStringLiteral("ATTR_OR_LIST_ATTR");
inline const QString kParmSdeHVersion = QStringLiteral("SDE_H_VERSION_LIST");
// Not caught by a prefix test for "FEATURE_TYPES": after "FEATURE_TYPE" comes an underscore here
// and an S there. The help topic kHelpFeatureTypeProperties has the same letters in lower case, so
// the two become equal if case is ignored.
inline const QString kParmFeatureTypeProperties = QStringLiteral("FEATURE_TYPE_PROPERTIES");
inline const QString kParmControllerFileParmName = QStringLiteral("RUV_CONTROLLER_QUERY_FILE");
inline const QString kParmControllerChoiceParmName = QStringLiteral("RUV_CONTROLLER_CHOICE");
inline const QString kParmTypeRegexpOrString = QStringLiteral("REGEXP_OR_STRING");
inline const QString kParmTypeRegexp = QStringLiteral("REGEXP");
// The keyword is NUMERIC where the constant says Float, so searching the sources for "FLOAT_RANGE"
// finds nothing.
inline const QString kParmTypeFloatRange = QStringLiteral("NUMERIC_RANGE");
inline const QString kParmTypeSourceGeodatabaseCfg = QStringLiteral("SOURCE_GEODATABASE_CFG");
inline const QString kParmTypeJoinKeysTable = QStringLiteral("JOIN_KEYS_TABLE");
inline const QString kParmTypeWebFile = QStringLiteral("WEBFILE");
inline const QString kParmTypeWebSelect = QStringLiteral("WEB_SELECT");
inline const QString kParmTypeMultiDirectory = QStringLiteral("MULTIDIRECTORY");
inline const QString kParmTypeReaderPrompt = QStringLiteral("READERPROMPT");
inline const QString kParmTypeWriterPrompt = QStringLiteral("WRITERPROMPT");
inline const QString kProjCoordsys = QStringLiteral("PROJ_COORDSYS");
inline const QString kParmTypeGeometryPick = QStringLiteral("GEOMETRY_PICK");
inline const QString kParmTypeGeometry = QStringLiteral("GEOMETRY");
// Lower case with hyphens, unlike the keywords around it. Code that upper-cases its input before
// comparing would turn this into "RUV-AUTHORING-SYSTEM" and miss it.
inline const QString kParmAuthoringSystem = QStringLiteral("ruv-authoring-system");
inline const QString kParmTypeFileNameMustExistLegacy = QStringLiteral("FILEMUSTEXIST");
// A keyword ending, underscore included, so that removing it leaves the bare type: "FLOAT_OR_ATTR"
// less its last eight characters is "FLOAT".
inline const QString kParmSuffixOrAttr = QStringLiteral("_OR_ATTR");
inline const QString kParmSuffixEncoded = QStringLiteral("_ENCODED");
// Ends in kParmSuffixEncoded, so it has to be tested before that one. For "FLOAT_OR_ATTR_ENCODED",
// removing these sixteen characters gives "FLOAT"; testing "_ENCODED" first removes eight and
// leaves "FLOAT_OR_ATTR", which needs a second pass.
inline const QString kParmSuffixOrAttrEncoded = QStringLiteral("_OR_ATTR_ENCODED");
inline const QString kParmTypeDynparams = QStringLiteral("DYNPARAMS");
// The start of the next keyword, "TEXT_EDIT_PYTHON_PARM". The constants' names are easily
// confused: the one without TextEdit in its name holds the longer text, ending in "_PARM".
inline const QString kParmTypeParmTextEditPython = QStringLiteral("TEXT_EDIT_PYTHON");
inline const QString kParmTypeParmPython = QStringLiteral("TEXT_EDIT_PYTHON_PARM");
inline const QString kParmTypeParmTcl = QStringLiteral("TEXT_EDIT_TCL_PARM");
} // namespace ui::param::def::guitype

namespace ui::param::model {
// For startsWith() tests. It covers "TEXT_EDIT" itself and the Python, Tcl, SQL and web socket
// variants, but not plain "TEXT", which is shorter than the prefix.
inline const QString kTextEditPrefix = QStringLiteral("TEXT_EDIT");
// Equal to the full keyword kParmTypeGquery, so that keyword passes the prefix test too. As a
// separate literal it has to be changed together with it.
inline const QString kGQueryPrefix = QStringLiteral("GQUERY");
} // namespace ui::param::model

// ---- workflow header, transformer form keys ---------------------------------------------

// The first seven bytes of a Flowloom workflow file (a narrow text of the toolkit).
inline const ObsoleteString kRUW1HeaderStr("RUW0001");
// Mixed-case keys, as the next one: QString comparison and hash lookup respect case, so
// "transformercategories" would not be found.
inline const QString kTransformerCategories = QStringLiteral("transformerCategories");
inline const QString kTransformerPackName = QStringLiteral("transformerPackName");

// ---- help files and MIME types ----------------------------------------------------------

inline const QString kRUVDesktopHelpFolder = QStringLiteral("RUV Desktop Help");
// A file name without a folder; a full path needs the folder and a separator put in front.
inline const QString kUserHelpConfigFile = QStringLiteral("helpconfig.ini");
inline const QString kSettingsHelpGroup = QStringLiteral("help");
// This is the form in which Qt on Windows presents a native clipboard format that has no MIME type
// of its own. The quotes and the blank belong to the text: the format is found only if the name
// matches the registered one character for character. On other platforms such data does not appear
// under this type.
inline const QString kEsriNameMimeType =
    QStringLiteral("application/x-qt-windows-mime;value=\"ESRI Names\"");
// Equal to the previous type up to the opening quote. Comparing only the part before the semicolon
// can't tell names from layers.
inline const QString kEsriLayerMimeType =
    QStringLiteral("application/x-qt-windows-mime;value=\"ESRI Layers\"");
// A type private to this family of programs, to be looked up with QMimeData::hasFormat(); other
// programs have no reason to understand it.
inline const QString kConditionalMimeData =
    QStringLiteral("application/x-ruv-parameter-conditional");

// ---- option keys of parameter GUI types -------------------------------------------------

namespace ui::param::def::guitype {
// Keys that end in a colon are followed by a value, and the colon counts in their length. Reading
// the value is then a cut at size(): "PRECISION:3" cut after the ten characters of kPrec leaves
// "3". With the colon this key also can't be found in "RANGE_SLIDER".
inline const QString kRange = QStringLiteral("RANGE:");
inline const QString kPrec = QStringLiteral("PRECISION:");
inline const QString kSupportedFonts = QStringLiteral("SUPPORTEDFONTS:");
// This and the next two have no colon, so they work as switches: being present is the whole
// message and there is no value to cut off.
inline const QString kIncludeFontSize = QStringLiteral("INCLUDE_SIZE");
inline const QString kIncludeFontStyle = QStringLiteral("INCLUDE_STYLE");
inline const QString kIncludeFontEffects = QStringLiteral("INCLUDE_EFFECTS");
// Takes a value after the colon, in the manner of "GEOM_TYPE:POLYGON": cutting ten characters
// leaves "POLYGON", which equals kGeomTypePolygon.
inline const QString kGeomType = QStringLiteral("GEOM_TYPE:");
inline const QString kGeomTypePolygon = QStringLiteral("POLYGON");
inline const QString kGeomTypeBox = QStringLiteral("BOX");
inline const QString kGeomTypeLine = QStringLiteral("LINE");
inline const QString kGeomTypePoint = QStringLiteral("POINT");
// The colon marks it as a key with a value, unlike the four geometry words above, which are
// complete texts.
inline const QString kInitialBounds = QStringLiteral("INITIAL_BOUNDS:");
} // namespace ui::param::def::guitype

// ---- ready-made parameters --------------------------------------------------------------

namespace ui::param::def {
// No name, no label, literal type 0, default text settings, every optional empty.
inline const Parameter kStringParameter(QString(), QString(), Parameter::LiteralType{0},
                                        TextSettings{});
// The same with literal type 1.
inline const Parameter kEncodedStringParameter(QString(), QString(), Parameter::LiteralType{1},
                                               TextSettings{});
} // namespace ui::param::def

// ---- help settings ----------------------------------------------------------------------

inline const QString kQRUVHelpFileSeperator = QStringLiteral("separator");
// Default-constructed, hence a null string: isNull() and isEmpty() are both true. Test with
// isEmpty(), which holds for "" as well.
inline const QString kNoHelp;
// An empty list of pairs, not a pair with two empty texts. Calling first() on it is invalid, so
// check isEmpty() before taking an element.
inline const QList<std::pair<QString, QString>> kNoHelpPair;
inline const QString kHelpIndex = QStringLiteral("help_index");
// This character also occurs inside topic ids, and kHelpInvalidCharacters does not list it.
// Splitting at every underscore breaks an id up: "rux_xml_templater" yields three pieces, whereas
// a split at the first one yields "rux" and "xml_templater".
inline const QString kHelpKeywordSeparator = QStringLiteral("_");
// Colon, full stop, bar, at sign, exclamation mark, hyphen, equals sign, backslash, slash,
// blank.
inline const QString kHelpInvalidCharacters = QStringLiteral(":.|@!-=\\/ ");
// Includes "://", so it fits a startsWith() test on the full address. QUrl::scheme() returns just
// "ruvhelp", which is not equal to this constant.
inline const QString kRuvHelpUrlScheme = QStringLiteral("ruvhelp://");
// The capital P counts, as comparisons respect case. The text also begins with "fw_", like the
// topic "fw_index", so a test for that shorter start accepts both.
inline const QString kHelpDocParameterPrefix = QStringLiteral("fw_docParameter_");
// Has no closing underscore and therefore matches widely: "params_inline_querier" and
// "parameter_box_reader_settings" both start with it.
inline const QString kHelpParameterBoxPrefix = QStringLiteral("param");
// The underscore keeps it apart from the next prefix: "ruxtopic_" has a t in fourth place, so a
// string can't start with both and the order of the two tests is free.
inline const QString kHelpRuxPrefix = QStringLiteral("rux_");
inline const QString kHelpRuxTopicPrefix = QStringLiteral("ruxtopic_");
// Two letters without an underscore, so "rw_index" passes the test as well. The topics that begin
// with "format_" do not, although the constant speaks of formats.
inline const QString kHelpFormatPrefix = QStringLiteral("rw");
// Also the start of the "ftp_edit_" topics below, while "feature_type_properties" does not begin
// with it. A prefix test alone does not tell what kind of id it has found.
inline const QString kHelpFeatureTypePrefix = QStringLiteral("ft");

// ---- help topics: one page of the desktop help each -------------------------------------

inline const QString kHelpFwIndex = QStringLiteral("fw_index");
inline const QString kHelpFwInteropIndex = QStringLiteral("fw_interop_index");
inline const QString kHelpFundamentals = QStringLiteral("fundamentals");
inline const QString kHelpInputIoDlg = QStringLiteral("input_io_dlg");
inline const QString kHelpOutputIoDlg = QStringLiteral("output_io_dlg");
inline const QString kHelpVersion = QStringLiteral("version");
inline const QString kHelpSwizzler = QStringLiteral("swizzler");
inline const QString kHelpWarnIncompleteTransformers = QStringLiteral("warn_incomplete_transformers");
inline const QString kHelpPublishedParameterApplyTo = QStringLiteral("published_parameter_apply_to");
inline const QString kHelpPublishedParameterEdit = QStringLiteral("published_parameter_edit");
inline const QString kHelpPublishedParameterAdd = QStringLiteral("published_parameter_add");
inline const QString kHelpFeatureTypesToRead = QStringLiteral("feature_types_to_read");
inline const QString kHelpManageFeatureTypeDefinitions = QStringLiteral("manage_feature_type_definitions");
inline const QString kHelpUpdatingFeatureTypes = QStringLiteral("updating_feature_types");
inline const QString kHelpWorkspaceProperties = QStringLiteral("workspace_properties");
inline const QString kHelpTransformerProperties = QStringLiteral("transformer_properties");
inline const QString kHelpWorkspaceSearch = QStringLiteral("workspace_search");
inline const QString kHelpArithmeticEditor = QStringLiteral("arithmetic_editor");
inline const QString kHelpBasicStringEditor = QStringLiteral("basic_string_editor");
inline const QString kHelpAdvancedStringEditor = QStringLiteral("advanced_string_editor");
inline const QString kHelpRUVFeatureFunctions = QStringLiteral("ruv_feature_functions");
inline const QString kHelpStringFunctions = QStringLiteral("string_functions");
inline const QString kHelpMathFunctions = QStringLiteral("math_functions");
inline const QString kHelpMathOperators = QStringLiteral("math_operators");
inline const QString kHelpDateTimeFunctions = QStringLiteral("date_time_functions");
inline const QString kHelpConditionalParameterEditor = QStringLiteral("conditional_parameter_editor");
inline const QString kHelpTemplateBrowser = QStringLiteral("template_browser");
inline const QString kHelpExportRux = QStringLiteral("export_rux");
inline const QString kHelpExportRuwt = QStringLiteral("export_ruwt");
inline const QString kHelpEditInspectionPoint = QStringLiteral("edit_inspection_point");
inline const QString kHelpGeneratePrompt = QStringLiteral("generate_prompt");
// The start of the four ids that follow, and "format_prompt_reader" is in turn the start of
// "format_prompt_reader_schema". Compare whole ids, or the general page is shown for the specific
// one.
inline const QString kHelpFormatPrompt = QStringLiteral("format_prompt");
inline const QString kHelpFormatPromptReader = QStringLiteral("format_prompt_reader");
inline const QString kHelpFormatPromptReaderSchema = QStringLiteral("format_prompt_reader_schema");
inline const QString kHelpFormatPromptWriter = QStringLiteral("format_prompt_writer");
inline const QString kHelpFormatPromptUpdateFormat = QStringLiteral("format_prompt_update_format");
inline const QString kHelpRemoveUnattachedNodes = QStringLiteral("remove_unattached_nodes");
inline const QString kHelpEnableTransformers = QStringLiteral("enable_transformers");
inline const QString kHelpReorderDatasets = QStringLiteral("reorder_datasets");
inline const QString kHelpAttributeConnections = QStringLiteral("attribute_connections");
inline const QString kHelpFeatureConnections = QStringLiteral("feature_connections");
inline const QString kHelpEditHeader = QStringLiteral("edit_header");
inline const QString kHelpBookmark = QStringLiteral("bookmark");
inline const QString kHelpCommentNode = QStringLiteral("comment_node");
inline const QString kHelpSummaryNode = QStringLiteral("summary_node");
inline const QString kHelpCustomizeLink = QStringLiteral("customize_link");
// Contained in the next id, "create_custom_transformer", so contains() can't separate the two
// pages.
inline const QString kHelpCustomTransformer = QStringLiteral("custom_transformer");
inline const QString kHelpCreateCustomTransformer = QStringLiteral("create_custom_transformer");
inline const QString kHelpTransformerNotAvailable = QStringLiteral("transformer_not_available");
inline const QString kHelpFanoutConcept = QStringLiteral("fanout_concept");
inline const QString kHelpDatasetManager = QStringLiteral("dataset_manager");
inline const QString kHelpFeatureTypeFanout = QStringLiteral("feature_type_fanout");
inline const QString kHelpAboutBookmarks = QStringLiteral("about_bookmarks");
inline const QString kHelpNavigator = QStringLiteral("navigator");
inline const QString kHelpTransformerGallery = QStringLiteral("transformer_gallery");
inline const QString kHelpLogWindow = QStringLiteral("log_window");
inline const QString kHelpOverviewWindow = QStringLiteral("overview_window");
inline const QString kHelpSelectListElements = QStringLiteral("select_list_elements");
// Made of the same words as "select_list_elements" above, and it begins with "list_elements", a
// third topic further down. The three are easy to swap by mistake.
inline const QString kHelpListElementsSelection = QStringLiteral("list_elements_selection");
inline const QString kHelpLoopingWithBlockingTransformer = QStringLiteral("looping_with_blocking_transformer");
inline const QString kHelpGridGuides = QStringLiteral("grid_guides");
inline const QString kHelpTransformerUpgrading = QStringLiteral("transformer_upgrading");
inline const QString kHelpTransformerParameterOptions = QStringLiteral("transformer_parameter_options");
inline const QString kHelpFeatureOrdering = QStringLiteral("feature_ordering");
inline const QString kHelpStatsTracking = QStringLiteral("stats_tracking");
inline const QString kHelpPythonCompatibility = QStringLiteral("python_compatibility");
inline const QString kHelpArcgisCompatibility = QStringLiteral("arcgis_compatibility");
inline const QString kHelpRemoveLoggerInspector = QStringLiteral("remove_logger_inspector");
inline const QString kHelpRejectedFeatureHandling = QStringLiteral("rejected_feature_handling");
inline const QString kHelpFixReaderWriterConfiguration = QStringLiteral("fix_reader_writer_configuration");
inline const QString kHelpPresetManagement = QStringLiteral("preset_management");
inline const QString kHelpListElements = QStringLiteral("list_elements");
inline const QString kHelpUserParametersAbout = QStringLiteral("user_parameters_about");
inline const QString kHelpUserParametersMgr = QStringLiteral("user_parameters_mgr");
inline const QString kHelpSchemaEncodingMismatch = QStringLiteral("schema_encoding_mismatch");
// Each capital of XFormer opens a word, giving "x_former" with an underscore. A text search for
// "xformer" that respects the underscore misses this id and "diff_custom_x_former".
inline const QString kHelpCompareCustomXFormer = QStringLiteral("compare_custom_x_former");
inline const QString kHelpConfigureDynamicSchema = QStringLiteral("configure_dynamic_schema");
inline const QString kHelpDomain = QStringLiteral("domain");
// The ending of the reader and writer ids that follow and the start of the "_apply_all" id, so
// neither endsWith() nor startsWith() identifies this page alone.
inline const QString kHelpFeatureTypeProperties = QStringLiteral("feature_type_properties");
inline const QString kHelpReaderFeatureTypeProperties = QStringLiteral("reader_feature_type_properties");
inline const QString kHelpWriterFeatureTypeProperties = QStringLiteral("writer_feature_type_properties");
inline const QString kHelpFeatureTypePropertiesApplyAll = QStringLiteral("feature_type_properties_apply_all");
inline const QString kHelpFeatureInfoExposedAttribute = QStringLiteral("feature_info_exposed_attribute");
// The previous id is not part of this one, since "un" stands between "feature_info_" and
// "exposed"; a search for "exposed_attribute" by itself still hits both.
inline const QString kHelpFeatureInfoUnexposedAttribute = QStringLiteral("feature_info_unexposed_attribute");
inline const QString kHelpFeatureInfoGeometry = QStringLiteral("feature_info_geometry");
// The four ids from here on differ in reader or writer and in attributes or parameters. Code that
// picks one has to decide both points.
inline const QString kHelpFTPEditReaderUserAttributes = QStringLiteral("ftp_edit_reader_user_attributes");
inline const QString kHelpFTPEditWriterUserAttributes = QStringLiteral("ftp_edit_writer_user_attributes");
inline const QString kHelpFTPEditReaderFormatParameters = QStringLiteral("ftp_edit_reader_format_parameters");
inline const QString kHelpFTPEditWriterFormatParameters = QStringLiteral("ftp_edit_writer_format_parameters");
inline const QString kHelpWorkspaceWizard = QStringLiteral("workspace_wizard");
inline const QString kHelpBatchDeployWizard = QStringLiteral("batch_deploy_wizard");
inline const QString kHelpCustomFormatWizard = QStringLiteral("custom_format_wizard");
// The publishing ids start with "server_wizard_", whereas the general wizards above end in
// "_wizard". A test for one position misses the other group.
inline const QString kHelpServerWizardPublishWorkspace = QStringLiteral("server_wizard_publish_workspace");
inline const QString kHelpServerWizardVerifyConnections = QStringLiteral("server_wizard_verify_connections");
inline const QString kHelpServerWizardRegisterServices = QStringLiteral("server_wizard_register_services");
inline const QString kHelpServerWizardDownload = QStringLiteral("server_wizard_download");
inline const QString kHelpServerWizardSharingCustomResources = QStringLiteral("server_wizard_sharing_custom_resources");
inline const QString kHelpOptionsWorkspace = QStringLiteral("options_workspace");
inline const QString kHelpOptionsFlowloom = QStringLiteral("options_flowloom");
inline const QString kHelpOptionsTransformers = QStringLiteral("options_transformers");
inline const QString kHelpOptionsRuntime = QStringLiteral("options_runtime");
inline const QString kHelpOptionsDefaultPaths = QStringLiteral("options_default_paths");
// Ruv and RUV in the constants' names both come out as "ruv" in the id; compare
// "options_ruv_packages" below.
inline const QString kHelpOptionsRuvServer = QStringLiteral("options_ruv_server");
inline const QString kHelpOptionsNetwork = QStringLiteral("options_network");
inline const QString kHelpOptionsCoordSys = QStringLiteral("options_coord_sys");
inline const QString kHelpOptionsAppearance = QStringLiteral("options_appearance");
inline const QString kHelpOptionsToolbar = QStringLiteral("options_toolbar");
inline const QString kHelpOptionsRUVPackages = QStringLiteral("options_ruv_packages");
inline const QString kHelpAIAssistant = QStringLiteral("ai_assistant");
// SQLAI is one run of capitals, so there is no underscore after sql. The id consequently ends in
// "ai_assistant", the whole of the previous one, and endsWith() would match both.
inline const QString kHelpSQLAIAssistant = QStringLiteral("sqlai_assistant");
inline const QString kHelpAddNamedDbConnection = QStringLiteral("add_named_db_connection");
inline const QString kHelpAddNamedWebConnection = QStringLiteral("add_named_web_connection");
inline const QString kHelpManageDatabaseConnections = QStringLiteral("manage_database_connections");
inline const QString kHelpManageWebServices = QStringLiteral("manage_web_services");
// This topic and the next lack kHelp in their names, as do the kDiff ones and the last two of this
// section; a search for kHelp does not list every topic.
inline const QString kNamedConnectionServerSupport = QStringLiteral("named_connection_server_support");
inline const QString kWebAsAFileSystemBrowser = QStringLiteral("web_as_a_file_system_browser");
inline const QString kHelpCsIndex = QStringLiteral("cs_index");
inline const QString kHelpGridShift = QStringLiteral("grid_shift");
inline const QString kHelpTransformation = QStringLiteral("transformation");
inline const QString kHelpFeatureInspector = QStringLiteral("feature_inspector");
inline const QString kHelpRuxIndex = QStringLiteral("rux_index");
inline const QString kHelpRuxXmlTemplater = QStringLiteral("rux_xml_templater");
inline const QString kHelpRuxJsonTemplater = QStringLiteral("rux_json_templater");
inline const QString kHelpRuxInlineQuerier = QStringLiteral("rux_inline_querier");
inline const QString kHelpRuxRCaller = QStringLiteral("rux_r_caller");
inline const QString kHelpRuxMapTextLabeller = QStringLiteral("rux_map_text_labeller");
inline const QString kHelpRuxServerJobSubmitter = QStringLiteral("rux_server_job_submitter");
// Ends in "workspace_runner" like the topic after it, but "rux_workspace_runner" is not part of
// it, because "server_" follows the prefix.
inline const QString kHelpRuxServerWorkspaceRunner = QStringLiteral("rux_server_workspace_runner");
inline const QString kHelpRuxWorkspaceRunner = QStringLiteral("rux_workspace_runner");
inline const QString kHelpRuxFeatureReader = QStringLiteral("rux_feature_reader");
inline const QString kHelpRuxSchemaMapper = QStringLiteral("rux_schema_mapper");
// Shares its last two words with "rux_inline_querier", yet is a different page: swapping the
// prefix changes the topic.
inline const QString kHelpParamsInlineQuerier = QStringLiteral("params_inline_querier");
inline const QString kHelpRwIndex = QStringLiteral("rw_index");
inline const QString kHelpFgIndex = QStringLiteral("fg_index");
inline const QString kHelpFormatIndex = QStringLiteral("format_index");
inline const QString kHelpFormatQuickFacts = QStringLiteral("format_quick_facts");
inline const QString kHelpFormatReaderDirectives = QStringLiteral("format_reader_directives");
inline const QString kHelpFormatWriterDirectives = QStringLiteral("format_writer_directives");
inline const QString kHelpFormatFeatureRepresentation = QStringLiteral("format_feature_representation");
inline const QString kHelpFormatAttributeDefinition = QStringLiteral("format_attribute_definition");
inline const QString kHelpParameterBoxReaderSettings = QStringLiteral("parameter_box_reader_settings");
inline const QString kHelpParameterBoxWriterSettings = QStringLiteral("parameter_box_writer_settings");
inline const QString kDiffEssentials = QStringLiteral("diff_essentials");
inline const QString kDiffCompareWorkspaces = QStringLiteral("diff_compare_workspaces");
inline const QString kDiffGitIntegration = QStringLiteral("diff_git_integration");
inline const QString kDiffCustomXFormer = QStringLiteral("diff_custom_x_former");
inline const QString kHelpQtIndex = QStringLiteral("qt_index");
inline const QString kHelpGenerateMappingFile = QStringLiteral("generate_mapping_file");
// The start of the next id; an exact comparison keeps the batch page separate.
inline const QString kHelpTranslatePrompt = QStringLiteral("translate_prompt");
inline const QString kHelpTranslatePromptBatch = QStringLiteral("translate_prompt_batch");
inline const QString kOracleNoSpatialIndex = QStringLiteral("oracle_no_spatial_index");
inline const QString kDBNoNumericIndex = QStringLiteral("db_no_numeric_index");

// The data viewer's help index and this editor's introduction page.
inline const QString kHelpDataViewerIndex = QStringLiteral("data_viewer_index");
// Begins with kHelpRuxPrefix although it belongs to the editor, so code that sorts ids by that
// prefix groups this page with "rux_index" and the "rux_" topics above.
inline const QString kHelpRuxEditorIntroduction = QStringLiteral("rux_editor_introduction");
