// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's fit into the window, as screen-canvas.js plans it: the
// largest 4:3 size that fits, a whole number of device pixels per screen
// pixel where that is most of the fitted size (on screens of ordinary
// density), the fitted size on dense screens, the controls below the
// picture in windows taller than 4:3 and beside it otherwise.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  planLayout, fitPicture, ScreenWidth, ScreenHeight, ControlsBelow, ControlsBeside,
} from '../../../web/screen-canvas.js';

// [window width, height, device pixel ratio, layout, scale, crisp]
const cases = [
  [390, 844, 3, 'below', 390 / 640, false],     // a phone held upright: full width
  [844, 390, 3, 'beside', 390 / 480, false],    // the phone turned: full height
  [1920, 1080, 1, 'beside', 2, true],           // 2.2 fits: 2, crisp
  [1366, 768, 1, 'beside', 1.6, false],         // 1 would be too small: 1.6
  [800, 600, 1, 'beside', 1, true],             // 1.18 fits: 1, crisp
  [1500, 1200, 1, 'below', 2, true],
  [1536, 864, 1.25, 'beside', 1.6, true],       // 2 device pixels a pixel
  [1024, 768, 2, 'beside', (1024 - ControlsBeside) / 640, false],  // dense: fitted
  [300, 200, 1, 'beside', (300 - ControlsBeside) / 640, false],  // below 1: smooth
];

test('the picture fits the window and the controls take the rest', () => {
  for (const [width, height, ratio, layout, scale, crisp] of cases) {
    const plan = planLayout(width, height, ratio);
    const what = `${width} x ${height} at ${ratio}`;
    assert.equal(plan.layout, layout, what);
    assert.ok(Math.abs(plan.scale - scale) < 1e-9, `${what}: scale ${plan.scale}, not ${scale}`);
    assert.equal(plan.crisp, crisp, what);
    // Never cropped: the picture and the controls' least room fit.
    const pictureWidth = ScreenWidth * plan.scale;
    const pictureHeight = ScreenHeight * plan.scale;
    if (layout === 'below') {
      assert.ok(pictureWidth <= width + 1e-9 && pictureHeight + ControlsBelow <= height + 1e-9, what);
    } else {
      assert.ok(pictureWidth + ControlsBeside <= width + 1e-9 && pictureHeight <= height + 1e-9, what);
    }
  }
});

test('the fitted size fills one side of its room', () => {
  for (const [width, height] of [[1000, 700], [700, 1000], [333, 250], [200, 900]]) {
    const fit = fitPicture(width, height, 1);
    if (fit.crisp) continue;
    const filled = Math.max(ScreenWidth * fit.scale / width, ScreenHeight * fit.scale / height);
    assert.ok(Math.abs(filled - 1) < 1e-9, `${width} x ${height}`);
  }
});

test('crisp scales are whole device pixels, smooth ones only below two', () => {
  for (let width = 200; width <= 4000; width += 37) {
    for (const ratio of [1, 1.5, 2, 3]) {
      const fit = fitPicture(width, width * 0.75, ratio);
      const device = fit.scale * ratio;
      if (fit.crisp) assert.ok(Math.abs(device - Math.round(device)) < 1e-9, `${width} at ${ratio}`);
      if (ratio >= 2) assert.equal(fit.crisp, false, `${width} at ${ratio}`);
      assert.equal(fit.smooth, !fit.crisp && device < 2, `${width} at ${ratio}`);
    }
  }
});
