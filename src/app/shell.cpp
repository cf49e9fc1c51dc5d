#include "app/shell.h"

namespace quillmoss {

SDL_Window* mainWindow = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Cursor* waitCursor = nullptr;
SDL_Cursor* handCursor = nullptr;

int windowWidth = 640;
int windowHeight = 480;
int viewportWidth = 0;
int viewportHeight = 0;
int layoutWidth = 0;
int layoutHeight = 0;
int maxColumns = 80;
int cellWidth = 8;
int cellHeight = 8;
int scrollX = 0;
int scrollY = 0;

bool needsLayout = false;
bool needsRedraw = true;
bool titleChanged = false;
bool glyphCheckPending = false;
bool quitRequested = false;
bool promptActive = false;
bool promptDirty = false;
bool fullscreen = false;

int focusedLink = -1;
std::string promptText;
std::string programPath;

SDL_Color bgColor = {0, 0, 0, 255};
SDL_Color fgColor = {255, 255, 255, 255};
SDL_Color linkBgColor = {0, 0, 255, 255};
SDL_Color linkBgSelColor = {255, 0, 0, 255};
SDL_Color findBgColor = {128, 128, 0, 255};
SDL_Color statusBgColor = {0, 0, 0, 255};

}  // namespace quillmoss
