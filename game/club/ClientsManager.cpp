/*
 * Handles the clients' voices, the turn of the order templates and the choice of who gets a
 * carried towel or juice. PlayVoice asks CanPlayVoice, loads a sample and notes its id in
 * playingVoices. PruneVoices takes out ids that have stopped sounding; without regular calls the
 * list fills up and blocks new voices. Sound goes through ClientsAudio, which looks up the
 * registry on each call and stays silent without an audio object.
 */
#include "game/club/ClientsManager.h"

#include "framework/util/Random.h"
#include "game/club/Client.h"
#include "game/data/TXML_params.h"
#include "game/shell/DaisyTalkingSystem.h"
#include "game/shell/TAudio.h"
#include "game/shell/TInstances.h"

namespace Plumo {

std::int32_t ClientsAudio::LoadVoice(std::int32_t clientType, std::int32_t kind) {
  TAudio* audio = TInstances::Instance().Audio;
  return audio ? audio->LoadSoundSample(0, clientType, kind) : -1;
}

void ClientsAudio::PlayVoice(std::int32_t sampleId) {
  if (TAudio* audio = TInstances::Instance().Audio) audio->PlaySampleEx(sampleId, false);
}

bool ClientsAudio::IsPlaying(std::int32_t sampleId) {
  TAudio* audio = TInstances::Instance().Audio;
  return audio && audio->IsSamplePlaying(sampleId);
}

void ClientsAudio::PlaySound(std::int32_t soundId) {
  if (TAudio* audio = TInstances::Instance().Audio) audio->PlaySample(soundId, true);
}

bool ClientsAudio::AdvisorTalking() {
  const DaisyTalkingSystem* advisor = TInstances::Instance().Daisy;
  return advisor && advisor->IsTalking();
}

ClientsManager::ClientsManager(TGame* level)
    : game(level), mAudio(std::make_unique<ClientsAudio>()) {}

// The manager owns its clients; a null slot is fine to delete.
ClientsManager::~ClientsManager() {
  for (Client* client : clients) delete client;
}

void ClientsManager::SetAudio(std::unique_ptr<ClientsAudio> audio) {
  if (audio) mAudio = std::move(audio);
}

void ClientsManager::CollectClients(std::vector<Client*>& out) const {
  for (Client* client : clients)
    if (client != nullptr && !client->IsInState(Client::kGone)) out.push_back(client);
}

// The lowest ticket is the oldest request. Clients without a device are passed over, and null
// means that nobody wants this kind.
Client* ClientsManager::FindClientForHandObject(std::int32_t kind) const {
  Client* best = nullptr;
  for (Client* client : clients) {
    if (client == nullptr || client->IsInState(Client::kGone)) continue;
    if (!client->WantsHandObject(kind) || client->device == nullptr) continue;
    if (best == nullptr || client->handObjectTicket < best->handObjectTicket) best = client;
  }
  return best;
}

// With no orders the index returns to 0, which TakeOrder still checks against the size.
void ClientsManager::AdvanceOrderIndex() {
  orderIndex += 1;
  if (orderIndex >= static_cast<std::int32_t>(orders.size())) orderIndex = 0;
}

bool ClientsManager::CanPlayVoice() {
  const TXML_params* params = TInstances::Instance().Params;
  const std::int32_t limit = params ? params->voicesNum : 1;
  if (static_cast<std::int32_t>(playingVoices.size()) > limit - 1) return false;
  if (mAudio->AdvisorTalking()) return false;
  // Even with a free slot, chance decides, so a request for a voice may go unheard.
  return RandRange(2) == 0;
}

void ClientsManager::PlayVoice(std::int32_t clientType, std::int32_t kind) {
  if (!CanPlayVoice()) return;
  const std::int32_t sample = mAudio->LoadVoice(clientType, kind);
  if (sample < 0) return;
  mAudio->PlayVoice(sample);
  playingVoices.push_back(sample);
}

void ClientsManager::PruneVoices() {
  // The index moves on only when nothing was erased, since erasing shifts the next id into the
  // same place.
  for (std::size_t i = 0; i < playingVoices.size();) {
    if (!mAudio->IsPlaying(playingVoices[i])) {
      playingVoices.erase(playingVoices.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}

}  // namespace Plumo
