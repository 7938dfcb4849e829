// SPDX-License-Identifier: MIT
// The panel's own arrow-key focus, for a TV remote and a keyboard alike: Up and Down go
// from control to control, Left and Right too except on a slider or the tones (where they
// change the value), Enter presses; the browser's spatial navigation is not needed.
'use strict';

window.PurunimoFocus = {
  rove(panel, start) {
    const shown = (element) => element.getClientRects().length > 0 && !element.disabled;
    // One stop per radio group: its checked radio, or its first when none is checked.
    const stops = () => [...panel.querySelectorAll('summary, input, button')].filter((element) => {
      if (!shown(element)) return false;
      if (element.type !== 'radio') return true;
      const group = [...panel.querySelectorAll(`input[type=radio][name="${element.name}"]`)];
      const checked = group.find((radio) => radio.checked);
      return element === (checked || group[0]);
    });
    const move = (from, by) => {
      const all = stops();
      let at = all.indexOf(from);
      if (at < 0 && from.type === 'radio') {
        at = all.findIndex((element) => element.name === from.name);
      }
      const to = all[Math.min(all.length - 1, Math.max(0, at + by))];
      if (to) to.focus();
    };
    const changed = (element) => {
      element.dispatchEvent(new Event('input', { bubbles: true }));
      element.dispatchEvent(new Event('change', { bubbles: true }));
    };
    const step = (slider, by) => {
      const before = slider.value;
      if (by > 0) slider.stepUp();
      else slider.stepDown();
      if (slider.value !== before) changed(slider);
    };
    // As a radio group does it: the next one round, checked.
    const choose = (radio, by) => {
      const group = [...panel.querySelectorAll(`input[type=radio][name="${radio.name}"]`)];
      const next = group[(group.indexOf(radio) + by + group.length) % group.length];
      next.focus();
      if (!next.checked) {
        next.checked = true;
        changed(next);
      }
    };
    document.addEventListener('keydown', (event) => {
      if (event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
      const current = document.activeElement;
      const inPanel = panel.contains(current);
      if (event.key === 'Enter' && inPanel && current.type === 'checkbox') {
        event.preventDefault();
        current.click();
        return;
      }
      const by = { ArrowUp: -1, ArrowDown: 1, ArrowLeft: -1, ArrowRight: 1 }[event.key];
      if (!by) return;
      if (!inPanel) {
        // Nothing of the panel focused yet: the arrows start at its main control.
        event.preventDefault();
        (shown(start) ? start : stops()[0])?.focus();
        return;
      }
      const sideways = event.key === 'ArrowLeft' || event.key === 'ArrowRight';
      event.preventDefault();
      // Done here rather than left to the browser, whose spatial navigation (on TVs) would
      // move the focus off a tone instead.
      if (sideways && current.type === 'range') step(current, by);
      else if (sideways && current.type === 'radio') choose(current, by);
      else move(current, by);
    });
  },
};
