// The panel's own arrow-key focus, for a TV remote and a keyboard alike: Up and Down go
// from control to control, Left and Right too except on a slider or a tone (which take them
// for their value), Enter presses; the browser's spatial navigation is not needed.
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
      if (sideways && (current.type === 'range' || current.type === 'radio')) return;
      event.preventDefault();
      move(current, by);
    });
  },
};
