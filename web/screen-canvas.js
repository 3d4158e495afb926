// The game's 640 x 480 screen on a canvas, shared by every page that shows
// BoomVale (the WebAssembly page, and pages that mirror a game from afar).
//
// API:
//   const screen = createScreenCanvas(container, { fullScreenButton: true })
//     Makes the canvas (and a full-screen button) inside `container`. The
//     canvas is scaled by the largest whole number that fits the window
//     (at least 1), with crisp pixels, and refits when the window changes.
//   screen.canvas                  the <canvas> element (640 x 480 pixels)
//   screen.fullScreenButton        the full-screen button (null without it)
//   screen.putRows(firstRow, rgba) puts rows of RGBA bytes (640 * 4 per row,
//                                  as many rows as the array holds) at firstRow
//   screen.toScreen(clientX, clientY) -> {x, y}: a point of the page (client
//                                  coordinates) as a pixel of the 640 x 480
//                                  screen, clamped to it
//   screen.toggleFullScreen()      full screen on and off (Alt+Enter, the button)
//   screen.scale()                 the whole-number scale in use
//   screen.fit()                   refits now

export const ScreenWidth = 640;
export const ScreenHeight = 480;

export function createScreenCanvas(container, options = {}) {
  const canvas = document.createElement('canvas');
  canvas.width = ScreenWidth;
  canvas.height = ScreenHeight;
  canvas.className = 'boomvale-screen';
  canvas.tabIndex = 0;
  canvas.style.imageRendering = 'pixelated';
  canvas.style.display = 'block';
  container.appendChild(canvas);
  const context = canvas.getContext('2d', { alpha: false });
  context.fillStyle = '#000';
  context.fillRect(0, 0, ScreenWidth, ScreenHeight);

  let button = null;
  if (options.fullScreenButton !== false) {
    button = document.createElement('button');
    button.type = 'button';
    button.className = 'boomvale-fullscreen';
    button.textContent = 'Full screen (Alt+Enter)';
    button.addEventListener('click', () => toggleFullScreen());
    container.appendChild(button);
  }

  let currentScale = 1;
  function fit() {
    // The space the canvas may take: the whole window in full screen, else
    // the window less what the page shows around the canvas.
    const full = document.fullscreenElement === container;
    const reserved = full || !button ? 0 : button.offsetHeight + 16;
    const width = window.innerWidth;
    const height = window.innerHeight - reserved;
    currentScale = Math.max(1, Math.floor(Math.min(width / ScreenWidth, height / ScreenHeight)));
    canvas.style.width = `${ScreenWidth * currentScale}px`;
    canvas.style.height = `${ScreenHeight * currentScale}px`;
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

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (container.requestFullscreen) {
      container.requestFullscreen().catch(() => {});
    }
  }

  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  fit();
  return {
    canvas, putRows, toScreen, toggleFullScreen, fit, scale: () => currentScale, fullScreenButton: button,
  };
}
