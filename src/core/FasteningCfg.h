#pragma once
// Bolt kits and the fastening record.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "zkapi/zkapi.h"

// Kinds of fastener parts.
enum FasteningElementType : std::uint32_t {
  unknown = 0,
  bolt = 1,
  nut = 2,
  washer = 3,
  splitWasher = 4,
  screw = 5,
  rivet = 6,
};

using FasteningElement = std::pair<std::wstring, FasteningElementType>;  // standard name, kind

// A bolt kit: the bolt standard and the parts on either side of the joint.
struct FasteningSet {
  FasteningSet() = default;
  FasteningSet(const FasteningSet&) = default;
  FasteningSet& operator=(const FasteningSet&) = default;
  // Takes the texts and lists over and leaves the source's empty.
  FasteningSet& operator=(FasteningSet&& other) noexcept;
  ~FasteningSet() = default;

  std::wstring setName;
  std::wstring bolt;
  std::vector<FasteningElement> above_fasteners;  // bolt-head side, in order
  std::vector<FasteningElement> under_fasteners;  // far side, from the joint outwards
};

// A kit's name as the user sees it: each of the four default kits, kept in
// the document under its Russian name, under its text of the interface
// language; any other kit under its own name.
std::wstring ShownKitName(const std::wstring& name);
// The name to keep for a name the user sees: the kept name of the default
// kit shown so, else the name itself.
std::wstring KeptKitName(const std::wstring& shown);
// Why a kit cannot take the name the user gave it (as shown) beside the
// other kits of the list (their kept names): no name, the text of the list's
// own entry that composes a new kit, or another kit's name (shown or kept).
// Empty when it can.
std::wstring KitNameFault(const std::wstring& shown, const std::vector<std::wstring>& otherKits);

// The kits the user chooses from, the kit in use and the fastening direction.
class FasteningCfg {
public:
  // Bounds of the counts loaded from a document. A document with more kits, or
  // more parts on one side of a kit, is damaged: its kits are not loaded.
  static constexpr std::uint32_t kMaxKits = 1000;
  static constexpr std::uint32_t kMaxKitElements = 100;

  FasteningCfg();  // the four default kits
  FasteningCfg(const FasteningCfg&) = default;
  FasteningCfg& operator=(const FasteningCfg&) = default;
  virtual ~FasteningCfg() = default;

  void Assign(const FasteningCfg& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  std::vector<FasteningSet> m_kits;
  std::uint32_t m_currentKit = 0;  // one of m_kits when loaded; check before indexing
  bool m_direction = true;
};
