// The lobby's panels that their own builders fill: "Login" and "MainScene" make each
// panel's root object (inactive, full canvas) and hand it to its builder, one per file
// scenes/main_scene_<panel>.cpp. The panel's parent is its own always-active holder
// ("<name>Holder"): a script put there wakes with the scene, so its static instance is
// set before the panel is first shown. Scene builders; main thread only.
#pragma once

namespace engine {
class GameObject;
}

namespace scenes {

// Sign-up ("RegisterPanel", in "Login" and "MainScene") and password recovery
// ("ForgetPasswordPanel", in "Login").
void build_register_panel(engine::GameObject* panel);
void build_forget_password_panel(engine::GameObject* panel);

// Profile, rank, refer-and-earn and the info panels of "MainScene".
void build_profile_panel(engine::GameObject* panel);   // "ProfilePanel"
void build_rank_panel(engine::GameObject* panel);      // "RankPanel"
void build_refer_panel(engine::GameObject* panel);     // "ReferAndEarnPanel"
void build_agent_panel(engine::GameObject* panel);     // "AgentPanel"
void build_support_panel(engine::GameObject* panel);   // "SupportPanel"
void build_notice_panel(engine::GameObject* panel);    // "NoticePanel"
void build_mail_panel(engine::GameObject* panel);      // "MailPanel"
void build_withdraw_panel(engine::GameObject* panel);  // "WithDrawPanel"

// Shop and diamond offers; the safe locker.
void build_shop_panel(engine::GameObject* panel);     // "ShopPanel"
void build_diamond_panel(engine::GameObject* panel);  // "DiamondPanel"
void build_safe_panel(engine::GameObject* panel);     // "SafePanel"

// My Account ("MyAccountPanel"): its own builder makes the header, tabs and the send,
// password and PIN screens; the transfer-lists builder then adds the received and sent
// lists to the same panel.
void build_my_account_panel(engine::GameObject* panel);
void build_transfer_lists(engine::GameObject* my_account_panel);

}  // namespace scenes
