import { useEffect, useState } from "react";
import { callCommand } from "./bridge";

interface ShowSummary {
  id: string;
  event: { number?: number; title?: string[]; place?: string } | null;
  entries: number;
  classes: number;
}

// First screen: the shows of the library, read through the office.
export default function App() {
  const [shows, setShows] = useState<ShowSummary[] | null>(null);
  const [error, setError] = useState<string | null>(null);

  useEffect(() => {
    callCommand<ShowSummary[]>("library")
      .then(setShows)
      .catch((failure: Error) => setError(failure.message));
  }, []);

  return (
    <main className="mx-auto max-w-3xl p-8">
      <h1 className="mb-4 text-2xl font-semibold">Concours</h1>
      {error && (
        <p role="alert" data-testid="library-error" className="text-red-700">
          {error}
        </p>
      )}
      {!error && shows === null && <p>Chargement…</p>}
      {shows && (
        <ul data-testid="library" className="divide-y rounded border">
          {shows.map((show) => (
            <li key={show.id} className="p-3">
              <span className="font-medium">{show.event?.title?.[0] ?? show.id}</span>
              <span className="ml-2 text-gray-500">{show.event?.place}</span>
            </li>
          ))}
        </ul>
      )}
    </main>
  );
}
