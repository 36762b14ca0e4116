#pragma once
// Ids of the cutting operations' commands: host commands, panel controls
// and their texts (data/Texts/Ferrolan.tsv; 303xx are the framework's).
namespace cutting_ids {

// Host commands.
inline constexpr int kLengthCommand = 9;
inline constexpr int kCutCommand = 10;
inline constexpr int kJointCutCommand = 12;
inline constexpr int kEditCutCommand = 13;
inline constexpr int kAngleCutCommand = 14;

// Names of new objects.
inline constexpr int kLengthName = 13190;
inline constexpr int kCutName = 13191;
inline constexpr int kAngleCutName = 13192;
inline constexpr int kJointCutName = 13193;

// Length change.
inline constexpr int kLengthPrompt = 30331;
inline constexpr int kLengthProcessName = 30332;
inline constexpr int kLengthTabImage = 30342;
inline constexpr int kLengthProfiles = 30343;
inline constexpr int kLengthProfilesName = 30344;  // its name and its tip
inline constexpr int kLengthExt1 = 30333;
inline constexpr int kLengthExt1Name = 30334;  // and the tip 30335
inline constexpr int kLengthExt2 = 30336;
inline constexpr int kLengthExt2Name = 30337;  // and the tip 30338
inline constexpr int kLengthResult = 30339;
inline constexpr int kLengthResultName = 30340;  // and the tip 30341
// The prompt of the joint cut and of the operations on plates while the
// objects are picked.
inline constexpr int kPickPrompt = 30606;
// The caption every selection field (an edit with a check box) is made with.
inline constexpr int kSelectionFieldCaption = 30301;
// The tip of a list's delete button: the ticked entries go; and of one
// whose button takes out the current entry only.
inline constexpr int kDeleteTip = 30313;
inline constexpr int kDeleteCurrentTip = 14306;

// Cut by planes.
inline constexpr int kCutProcessName = 13083;
inline constexpr int kEditCutProcessName = 13142;
inline constexpr int kCutTabImage = 13084;
inline constexpr int kEditCutTabImage = 13137;
inline constexpr int kCutHintProfiles = 13085;
inline constexpr int kCutHintPlanes = 13086;
inline constexpr int kCutProfiles = 13089;
inline constexpr int kCutPlanes = 13092;
inline constexpr int kCutDirection = 13135;      // the switcher; its first state
inline constexpr int kCutDirectionHint = 13133;  // and 13134 its tip
inline constexpr int kCutForward = 13135;
inline constexpr int kCutReverse = 13136;
inline constexpr int kCutOffset = 13506;  // hint 13507, tip 13508
inline constexpr int kCutManipulator = 10016;
inline constexpr int kCutMenu = 13381;
inline constexpr int kCutMenuProfiles = 119;
inline constexpr int kCutMenuPlanes = 122;
inline constexpr int kOffsetHotPoint = 0;

// Joint cut.
inline constexpr int kJointForming = 13096;
inline constexpr int kJointWeldGap = 13099;
inline constexpr int kJointFormingPrompt = 13103;
inline constexpr int kJointProfiles = 13104;
inline constexpr int kJointProcessName = 13107;
inline constexpr int kJointTabImage = 13108;
inline constexpr int kJointMenu = 13372;
inline constexpr int kJointMenuCut = 117;
inline constexpr int kJointMenuForming = 118;

// Angle cut.
inline constexpr int kAngleChain = 13089;
inline constexpr int kAngleGap = 13099;
inline constexpr int kAngleHint = 13146;
inline constexpr int kAngleProcessName = 13147;
inline constexpr int kAngleTabImage = 13148;
inline constexpr int kAngleClosed = 13150;  // hint 13151, tip 13152

// Hot points (types).
inline constexpr int kWeldGapHotPoint = 0;
inline constexpr int kGapHotPoint = 0;

// Messages.
inline constexpr int kNotMadeText = 13138;  // "The operation cannot be made"

}  // namespace cutting_ids
