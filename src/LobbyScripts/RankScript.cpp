/*
 * Requests the rank list at each opening and rebuilds the rows when a good reply arrives. The
 * panel is shown without waiting, so rows of an earlier opening stay visible until then, and
 * remain if the request fails. Rows are cloned from PlayerPrefab and filled by child position, so
 * reordering the prefab's children would put values in the wrong place.
 */
#include "RankScript.h"

#include "Lobby/VudorEvadora/Scripts/UserDetail.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/PanelPost.h"
#include "LobbyScripts/ServerNumber.h"
#include "Shared/GetObjectOfType.h"
#include "Shared/Points.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "engine/world.h"

void RankScript::Awake() {
  Instance = this;
  LobbyScripts::SetPanelOpener("RankBtn", [] {
    if (auto* s = Instance.get()) s->ShowRankUI();
  });
}

void RankScript::OnDestroy() { LobbyScripts::ForgetInstance(Instance, this, "RankBtn"); }

void RankScript::ShowRankUI() {
  RankForm form{std::to_string(UserDetail::UserId)};
  LobbyScripts::PanelPost(*this, "Rank list", RankURL, engine::dump_ordered(form),
                          [this](const std::string& json, bool ok) { OnRankRequestProcessed(json, ok); });
  if (RankPanel) RankPanel->SetActive(true);
}

void RankScript::CloseRankUI() {
  if (RankPanel) RankPanel->SetActive(false);
}

namespace {

// Null in gives null out, so a row lacking a child or component skips that one step.
template <class T>
T* part(engine::GameObject* o) {
  return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void RankScript::OnRankRequestProcessed(const std::string& json, bool success) {
  if (!success) return;
  const auto reply = Shared::GetObjectOfType<RankDataResponce>(json);
  if (!reply || !reply->response.status) return;
  // Tested before the old rows are destroyed, so a missing template leaves the previous list
  // standing.
  if (!Basement || !PlayerPrefab) {
    engine::log_error("Rank list has no row template or parent; nothing shown");
    return;
  }
  // The new list replaces the rows of an earlier opening.
  for (const auto& row : Basement->children()) engine::world().destroy(row.get());

  for (const RankData& entry : reply->response.data) {
    engine::GameObject* row = engine::world().instantiate(PlayerPrefab, Basement);
    if (!row) continue;
    engine::GameObject* crown = row->child(1);
    // Each row starts without a crown and with the ordinary background; an unreadable rank
    // therefore gives an ordinary row.
    if (crown) crown->SetActive(false);
    if (auto* bg = part<engine::Image>(row)) bg->set_sprite(BG);
    const auto rank = LobbyScripts::ServerNumber(entry.rank);
    const std::string* bgs[] = {&BG1, &BG2, &BG3};
    const std::string* crowns[] = {&Crown1, &Crown2, &Crown3};
    // The test keeps the index within the three-element arrays: rank 2 gives i = 1, so BG2 and
    // Crown2, while 0, 4 or no rank never gets here.
    if (rank && (*rank == 1 || *rank == 2 || *rank == 3)) {
      const auto i = static_cast<std::size_t>(*rank) - 1;
      if (auto* bg = part<engine::Image>(row)) bg->set_sprite(*bgs[i]);
      if (auto* c = part<engine::Image>(crown)) c->set_sprite(*crowns[i]);
      if (crown) crown->SetActive(true);
    }
    if (auto* name = part<engine::Text>(row->child(2))) name->set_text(entry.username);
    engine::GameObject* points_holder = row->child(3);
    if (auto* points = part<engine::Text>(points_holder ? points_holder->child(0) : nullptr)) {
      // A figure that is no points shows nothing rather than what the server sent.
      const auto figure = Shared::ReadPoints(entry.chip_balance, "rank list");
      points->set_text(figure ? Shared::WholePointsText(*figure) : std::string());
    }
  }
}
