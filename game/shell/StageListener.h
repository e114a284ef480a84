// What an owner of a Stage actor hears about it. Every operation does nothing by default.
#pragma once

#include <cstdint>
#include <string>

namespace GameTheater {

class StageListener {
 public:
  virtual ~StageListener() = default;

  // Pushed; its widget is not a child of the Stage yet.
  virtual void OnActorOpened(std::wstring name) { (void)name; }
  // Popped and its widget removed, or closed with all others (result -2).
  virtual void OnActorClosed(std::wstring name, std::int32_t result) {
    (void)name;
    (void)result;
  }
  // On top again because the actor above it was popped with that result.
  virtual void OnActorResumed(std::wstring name, std::int32_t result) {
    (void)name;
    (void)result;
  }
  // Another actor is about to be pushed above it.
  virtual void OnActorCovered(std::wstring name) { (void)name; }
  virtual void NotifyCoded(std::int32_t code, std::string text) {
    (void)code;
    (void)text;
  }
  // The tutorial's current step message.
  virtual void OnTutorialMessage(std::string text) { (void)text; }
};

}  // namespace GameTheater
