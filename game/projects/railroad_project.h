#pragma once

#include "game/projects/project.h"

namespace game {

class Track;

// Lays one track from its station to the far station the player chose; the same project runs
// again for every track its station builds.
class RailroadProject : public Project {
  RB_COMPONENT(RailroadProject)

 public:
  engine::Ref<Track> currentlyBuildingTrack;

  static constexpr float kStartedAlpha = 0.1f;

  void Fields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void CompleteProject(bool completedAtStart) override;
  void ProjectProgressed(float percentage) override;
  void ProjectStarted() override;
  void ProjectSelected() override;

  virtual Track* GetTrackToBuild();
  // The button shows only while the station has unstarted tracks.
  virtual void CheckIfThereAreProjectsLeft();

 protected:
  void RailroadFields(engine::FieldVisitor& v);
  virtual bool IsAqueduct() const { return false; }
  void StopParticlesWhenDue();

 private:
  void PayOutSideQuest();
};

// The same on the aqueduct network.
class AqueductProject : public RailroadProject {
  RB_COMPONENT(AqueductProject)

 public:
  bool connectedToWaterStation = false;
  float fillAmount = 0;

  void Fields(engine::FieldVisitor& v) override;
  void ProjectSelected() override;
  Track* GetTrackToBuild() override;
  // Only ever hides the button.
  void CheckIfThereAreProjectsLeft() override;
  void Start() override;
  void Update() override;
  void CompleteProject(bool completedAtStart) override;
  // Latches once: only ever tested when some aqueduct is completed.
  void CheckIfConnectedToWaterStation();

 protected:
  bool IsAqueduct() const override { return true; }
};

}  // namespace game
