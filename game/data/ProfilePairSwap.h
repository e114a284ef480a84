// A profile pair (xml and checksum file) replaced as one: the new pair is written whole beside
// the old one, then the old pair moves aside (to the backup, or to the damaged copies) and the
// new pair in. A replacement that fails leaves every file as it was; one stopped by the end of
// the program is finished by the next start once its new pair was whole, else undone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace GamePlay {

enum class PairSwap {
  // The old pair becomes the backup, the backup before it is dropped.
  KeepBackup,
  // The old pair becomes the newest damaged copy, owner-only; the oldest copy is dropped.
  SetDamagedAside,
  // A damaged pair whose good backup takes its place: the old pair becomes the newest damaged
  // copy, owner-only; the oldest copy is dropped.
  RestoreSetDamagedAside,
  // The old pair becomes the backup, the damaged backup before it the newest damaged copy,
  // owner-only; the oldest copy is dropped.
  KeepBackupSetDamagedBackupAside,
};
inline constexpr PairSwap kEveryPairSwap[] = {PairSwap::KeepBackup, PairSwap::SetDamagedAside,
                                              PairSwap::RestoreSetDamagedAside,
                                              PairSwap::KeepBackupSetDamagedBackupAside};

// Every name a replacement of the pair may make, move or remove, xml and checksum each.
std::vector<std::wstring> PairFileNames(const std::wstring& xmlPath);
// The first of them that is there and is neither a regular file nor a symbolic link: its folder
// is held; errno tells why (EISDIR for a folder). False when there is none.
bool HoldForWrongKind(const std::wstring& xmlPath);
// False with errno when a step failed; every file is then as it was. The pair is to be settled.
bool SwapInPair(const std::wstring& xmlPath, const std::vector<std::uint8_t>& xml,
                const std::vector<std::uint8_t>& crc, PairSwap how);
// The new pair an unfinished replacement left: its xml and its checksum file (already moved in,
// or not). It is the pair once it verifies.
struct PendingPair {
  std::wstring xml;
  std::wstring crc;
};
std::optional<PendingPair> PendingNewPair(const std::wstring& xmlPath);
using PairCheck = std::function<bool(const PendingPair&)>;
// Ends a replacement an earlier run left: a new pair that verifies is moved in, the pieces of
// one that does not are removed. False with errno when a move failed. finished tells how the
// pair that was moved in replaced the old one.
bool SettlePair(const std::wstring& xmlPath, const PairCheck& verifies,
                std::optional<PairSwap>* finished = nullptr);

// Called after each file a replacement writes and each file it moves, so that tests can stop the
// program there. Empty removes it.
void SetPairSwapStepHookForTests(std::function<void()> hook);

}  // namespace GamePlay
