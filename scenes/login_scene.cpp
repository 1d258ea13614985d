// The scene "Login": the splash over the login screen, the single-device watch, the HTTP
// layer's handler and the sign-up and recovery panels.
#include "LobbyScripts/LoginScript.h"
#include "LobbyScripts/PanelOpeners.h"
#include "LobbyScripts/SplashScreenScript.h"
#include "LobbyScripts/onlinechecker.h"
#include "Shared/WebRequestHandler.h"
#include "engine/world.h"
#include "scenes/lobby_scenes.h"
#include "scenes/main_scene_panels.h"
#include "scenes/scene_kit.h"

namespace scenes {

void build_login_scene(engine::Scene& scene) {
  scene.create("WebRequestHandler")->AddComponent<Dez::Ezezed::WebUtils::WebRequestHandler>();

  engine::GameObject* root = canvas(scene);
  image(root, "Background", "login_background", {0, 0, 1920, 1080});

  // The login form alone: "Play as Guest" hides this object, and what stays beside it
  // (the message line, Exit, the way back to the form, the pop-up) must stay on screen.
  engine::GameObject* screen = panel(root, "LoginScreen", {0, 0, 1920, 1080});
  auto* login = screen->AddComponent<LoginScript>();
  text(screen, "Title", "VANTOR", {0, 400, 1000, 120}, 96);

  // Hidden until the splash has decided: the automatic login or the panel.
  engine::GameObject* box = panel(screen, "LoginPanel", {0, 0, 900, 620}, false, "panel");
  text(box, "Heading", "LOGIN", {0, 250, 800, 70}, 56);
  login->PlayerID = input(box, "PlayerID", "Login ID (10 digits)", {0, 140, 700, 90},
                          engine::ContentType::IntegerNumber, 10);
  login->Password = input(box, "Password", "Password", {0, 30, 700, 90}, engine::ContentType::Password);
  button(box, "LoginBtn", "LOGIN", {0, -90, 400, 100}, [login] { login->LoginBtn(); });
  button(box, "ForgetPasswordBtn", "Forgot Password?", {-200, -200, 360, 70},
         [login] { login->ForgetPasswordBtn(); });
  button(box, "NewUser", "New User", {200, -200, 360, 70}, [login] {
    login->NewUser();
    LobbyScripts::OpenPanel("NewUser", "RegisterPanel");
  });
  button(box, "PlayGuestBtn", "Play as Guest", {-200, -280, 360, 70}, [login] { login->PlayGuestBtn(); });
  button(box, "OpenWhatsApp", "Support", {200, -280, 360, 70}, [login] { login->OpenWhatsApp(); });
  login->ErrorMessage = text(box, "ErrorMessage", "", {0, -340, 800, 50}, 28);
  login->LoginPanel = box;

  login->loginMessage = text(root, "loginMessage", "", {0, -380, 1200, 60}, 40);
  button(root, "closeapp", "Exit", {860, 480, 160, 80}, [login] { login->closeapp(); });
  // Brings the form back, after the guest button too.
  button(root, "CloseUI", "Login", {-860, 480, 160, 80}, [login] {
    login->gameObject()->SetActive(true);
    login->CloseUI();
  });

  engine::GameObject* force = panel(root, "Pop_uP_Force_Login", {0, 0, 900, 400}, false, "panel");
  text(force, "Message", "This account is logged in on another device. Log in here?", {0, 80, 820, 160}, 36);
  button(force, "Confirm", "Yes", {-180, -110, 280, 90}, [login] { login->OnForceLoginConfirmed(); });
  button(force, "Cancel", "No", {180, -110, 280, 90}, [login] { login->OnForceLoginCancelled(); });
  login->Pop_uP_Force_Login = force;

  build_register_panel(panel_holder(root, "RegisterPanel")->child(0));
  build_forget_password_panel(panel_holder(root, "ForgetPasswordPanel")->child(0));

  // Drawn last, over everything, while the ring fills.
  engine::GameObject* splash = panel(root, "SplashScreen", {0, 0, 1920, 1080}, true, "splash_background");
  text(splash, "Logo", "VANTOR", {0, 120, 1000, 160}, 120);
  auto* ring = image(splash, "RingFillImg", "loading_ring", {0, -200, 200, 200});
  text(splash, "Loading", "Loading...", {0, -360, 600, 60}, 36);
  // On the canvas, not on the splash: hiding the splash must not end its own routine.
  auto* splash_script = root->AddComponent<SplashScreenScript>();
  splash_script->SplashScreen = splash;
  splash_script->RingFillImg = ring;

  // Kept across loads when it wakes (a second copy from a later load removes itself). Made
  // last: leaving the scene's roots while they wake must not make the wake skip another.
  scene.create("onlinechecker")->AddComponent<onlinechecker>();
  engine::console_status(scene, {}, "loginMessage");
}

}  // namespace scenes
