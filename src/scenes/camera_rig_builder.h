#pragma once
// The camera rig and the lights, as code: the main camera (perspective, 38° vertical view) with
// its controller, a warm key light from the upper left and a cool fill.
namespace gridlot {

class CameraController;

CameraController* BuildCameraRig();

}  // namespace gridlot
