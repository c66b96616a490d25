// How the benchmarks summarise their measurements.

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// "median … ms (min …, max …, n=…)" with the given number of decimals.
export function summary(values, digits = 2) {
  const ms = (value) => value.toFixed(digits);
  return `median ${ms(median(values))} ms (min ${ms(Math.min(...values))}, max ${ms(Math.max(...values))}, n=${values.length})`;
}
