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
inline constexpr int kLengthProfiles = 30343;
inline constexpr int kLengthExt1 = 30333;
inline constexpr int kLengthExt2 = 30336;
inline constexpr int kLengthResult = 30339;

// Cut by planes.
inline constexpr int kCutProcessName = 13083;
inline constexpr int kEditCutProcessName = 13142;
inline constexpr int kCutHintProfiles = 13085;
inline constexpr int kCutHintPlanes = 13086;
inline constexpr int kCutProfiles = 13089;
inline constexpr int kCutPlanes = 13092;
inline constexpr int kCutDirection = 13133;
inline constexpr int kCutForward = 13135;
inline constexpr int kCutReverse = 13136;
inline constexpr int kCutOffset = 13196;
inline constexpr int kCutKeepLarger = 13198;

// Joint cut.
inline constexpr int kJointForming = 13096;
inline constexpr int kJointWeldGap = 13099;
inline constexpr int kJointFormingPrompt = 13103;
inline constexpr int kJointProfiles = 13104;
inline constexpr int kJointProcessName = 13107;

// Angle cut.
inline constexpr int kAngleChain = 13089;
inline constexpr int kAngleGap = 13099;
inline constexpr int kAngleHint = 13146;
inline constexpr int kAngleProcessName = 13147;
inline constexpr int kAngleClosed = 13194;

// Messages.
inline constexpr int kNotMadeText = 13199;  // "The operation cannot be made"

}  // namespace cutting_ids
