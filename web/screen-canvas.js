// SPDX-License-Identifier: GPL-2.0-or-later
// The game's 640 x 480 screen on a canvas, shared by every page that shows
// BoomVale (the WebAssembly page, and pages that mirror a game from afar).
//
// The page's layout: the screen's container and a controls block (the
// element with id "controls", or options.controls) as children of one
// parent. The picture takes the largest size that fits the window with 4:3
// kept, never cropped and never scrolled; the controls go below it when
// the window is taller than 4:3 (a phone held upright), beside it
// otherwise, in the room the picture leaves (they scroll inside
// themselves when that is too little). The parent's data-layout says which
// ("below" or "beside"); boomvale.css places the blocks by it.
//
// API:
//   const screen = createScreenCanvas(container, { fullScreenButton: true, controls })
//     Makes the canvas (and a full-screen button, in the controls block when
//     there is one, else below the canvas) inside `container`, fits it now
//     and whenever the window changes.
//   screen.canvas                  the <canvas> element (640 x 480 pixels)
//   screen.controls                the controls block (null without one)
//   screen.fullScreenButton        the full-screen button (null without it)
//   screen.putRows(firstRow, rgba) puts rows of RGBA bytes (640 * 4 per row,
//                                  as many rows as the array holds) at firstRow
//   screen.toScreen(clientX, clientY) -> {x, y}: a point of the page (client
//                                  coordinates) as a pixel of the 640 x 480
//                                  screen, clamped to it
//   screen.toggleFullScreen()      full screen on and off (Alt+Enter, the
//                                  button); the whole layout goes full screen,
//                                  so touch controls stay at hand
//   screen.scale()                 the scale in use, CSS pixels per screen
//                                  pixel (a whole number of device pixels
//                                  where one fits well, else the fitted size)
//   screen.fit()                   refits now (after the controls changed)
//   fitPicture(width, height, pixelRatio) -> {scale, crisp}: the fit of the
//                                  picture into a room of CSS pixels
//   planLayout(width, height, pixelRatio, hasControls) -> {layout, scale,
//                                  crisp, room}: where the controls go and
//                                  the picture's fit

export const ScreenWidth = 640;
export const ScreenHeight = 480;

// A whole number of device pixels per screen pixel keeps every pixel the
// same size (crisp); on a screen of ordinary density it is taken when it is
// at least this share of the fitted size, otherwise the picture takes the
// fitted size. Dense screens (phones, tablets, two device pixels a CSS
// pixel and more) always take the fitted size: there a pixel more or less
// in a screen pixel cannot be seen.
export const WholeScaleShare = 0.8;
export const DenseScreenRatio = 2;
// The least room the controls keep: a row of buttons below the picture, a
// narrow column beside it.
export const ControlsBelow = 56;
export const ControlsBeside = 160;
// Beside the picture the controls take no more than this; the two are
// centred together in a wide window.
export const ControlsWidest = 360;

// The picture's scale in CSS pixels for a room of `width` x `height` CSS
// pixels on a screen of `pixelRatio` device pixels per CSS pixel. Crisp
// when each screen pixel is a whole number of device pixels; smooth
// scaling is for the fitted sizes below 2 device pixels a screen pixel,
// where nearest-neighbour scaling would drop lines or double them unevenly.
export function fitPicture(width, height, pixelRatio = 1) {
  const ratio = pixelRatio > 0 ? pixelRatio : 1;
  const fitted = Math.max(0, Math.min(width / ScreenWidth, height / ScreenHeight));
  const device = fitted * ratio;
  const whole = Math.floor(device + 1e-9);
  if (ratio < DenseScreenRatio && whole >= 1 && whole / device >= WholeScaleShare) {
    return { scale: whole / ratio, crisp: true, smooth: false };
  }
  return { scale: fitted, crisp: false, smooth: device < 2 };
}

// Where the controls go in a window of `width` x `height` CSS pixels, and
// the room and fit of the picture.
export function planLayout(width, height, pixelRatio = 1, hasControls = true) {
  const layout = width * ScreenHeight < height * ScreenWidth ? 'below' : 'beside';
  let roomWidth = width;
  let roomHeight = height;
  if (hasControls && layout === 'below') roomHeight = Math.max(0, height - ControlsBelow);
  if (hasControls && layout === 'beside') roomWidth = Math.max(0, width - ControlsBeside);
  return { layout, room: { width: roomWidth, height: roomHeight }, ...fitPicture(roomWidth, roomHeight, pixelRatio) };
}

export function createScreenCanvas(container, options = {}) {
  const canvas = document.createElement('canvas');
  canvas.width = ScreenWidth;
  canvas.height = ScreenHeight;
  canvas.className = 'boomvale-screen';
  canvas.tabIndex = 0;
  canvas.style.display = 'block';
  container.appendChild(canvas);
  const context = canvas.getContext('2d', { alpha: false });
  context.fillStyle = '#000';
  context.fillRect(0, 0, ScreenWidth, ScreenHeight);

  const controls = options.controls || document.getElementById('controls');
  const layoutBox = container.parentElement;
  let button = null;
  if (options.fullScreenButton !== false) {
    button = document.createElement('button');
    button.type = 'button';
    button.className = 'boomvale-fullscreen';
    button.textContent = 'Full screen';
    button.title = 'Full screen (Alt+Enter)';
    button.addEventListener('click', () => toggleFullScreen());
    // A phone whose browser has no full screen for pages (an iPhone's)
    // gets no button that does nothing.
    button.hidden = document.fullscreenEnabled === false;
    (controls || container).appendChild(button);
  }

  let currentScale = 1;
  function fit() {
    // The room left beside the controls' least size; without controls the
    // old layout: the canvas with its button below.
    const reserved = !controls && button && document.fullscreenElement !== container ? button.offsetHeight + 16 : 0;
    const width = window.innerWidth;
    const height = window.innerHeight - reserved;
    const plan = planLayout(width, height, window.devicePixelRatio || 1, Boolean(controls));
    currentScale = plan.scale;
    canvas.style.width = `${ScreenWidth * plan.scale}px`;
    canvas.style.height = `${ScreenHeight * plan.scale}px`;
    canvas.style.imageRendering = plan.smooth ? 'auto' : 'pixelated';
    if (controls && layoutBox) {
      layoutBox.dataset.layout = plan.layout;
      // The controls take what the picture leaves.
      if (plan.layout === 'below') {
        controls.style.width = `${width}px`;
        controls.style.height = `${Math.max(height - ScreenHeight * plan.scale, 0)}px`;
      } else {
        controls.style.width = `${Math.min(Math.max(width - ScreenWidth * plan.scale, 0), ControlsWidest)}px`;
        controls.style.height = `${height}px`;
      }
    }
  }

  function putRows(firstRow, rgba) {
    const rows = Math.floor(rgba.length / (ScreenWidth * 4));
    if (rows <= 0) return;
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rows * ScreenWidth * 4);
    context.putImageData(new ImageData(pixels, ScreenWidth, rows), 0, firstRow);
  }

  function toScreen(clientX, clientY) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor(((clientX - box.left) * ScreenWidth) / box.width);
    const y = Math.floor(((clientY - box.top) * ScreenHeight) / box.height);
    return {
      x: Math.min(ScreenWidth - 1, Math.max(0, x)),
      y: Math.min(ScreenHeight - 1, Math.max(0, y)),
    };
  }

  // The whole layout goes full screen when there are controls: a phone's
  // player keeps the touch controls.
  const fullScreenBox = controls && layoutBox ? layoutBox : container;
  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (fullScreenBox.requestFullscreen) {
      fullScreenBox.requestFullscreen().catch(() => {});
    }
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  fit();
  return {
    canvas,
    controls: controls || null,
    putRows,
    toScreen,
    toggleFullScreen,
    fit,
    scale: () => currentScale,
    fullScreenButton: button,
  };
}
